/*
 * Keeps the login fields and a list of trophies, checking each trophy's cost before it is stored.
 */
#include "hall_of_fame_data.h"

#include "ascii_chars.h"

#include <stdexcept>

namespace {

// Skips leading ASCII whitespace and one optional sign, then needs a digit. " -12x" passes, while
// "+ 3" and "-" fail.
bool BeginsWithWholeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsAsciiSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i < text.size() && IsAsciiDigit(text[i]);
}

}  // namespace

HallOfFameData::HallOfFameData() { Clear(); }

void HallOfFameData::SetLogin(const std::string& login, const std::string& pass,
                              const std::string& gameId, const std::string& extra) {
  m_login = login;
  m_pass = pass;
  m_gameId = gameId;
  m_extra = extra;
}

void HallOfFameData::AddTrophy(const std::string& p0, const std::string& p1,
                               const std::string& p2, const std::string& p3,
                               const std::string& cost, const std::string& p5) {
  // An empty cost passes unchecked, and a failed check throws before anything is added.
  if (!cost.empty() && !BeginsWithWholeNumber(cost))
    throw std::runtime_error("The \"cost\" parameter must have a numeric format.");
  m_trophies.push_back(Trophy{p0, p1, p2, p3, cost, p5});
}

// The constructor calls Clear, so a new record starts with every field empty and no trophies.
void HallOfFameData::Clear() {
  m_pass.clear();
  m_login.clear();
  m_gameId.clear();
  m_extra.clear();
  m_trophies.clear();
}
