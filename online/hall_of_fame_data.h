// The hall-of-fame record the scripts fill and the trophy sender posts.
#pragma once

#include <array>
#include <string>
#include <vector>

class HallOfFameData {
 public:
  // Parameters 0 to 5 of one trophy; parameter 4 is its cost.
  using Trophy = std::array<std::string, 6>;

  HallOfFameData();

  // pass is the password digest, never the password. extra is kept, never sent.
  void SetLogin(const std::string& login, const std::string& pass, const std::string& gameId,
                const std::string& extra);
  // Throws std::runtime_error and adds nothing when the cost is not empty and
  // does not begin with a whole number (as "%d" reads one: optional spaces,
  // optional sign, at least one digit).
  void AddTrophy(const std::string& p0, const std::string& p1, const std::string& p2,
                 const std::string& p3, const std::string& cost, const std::string& p5);
  void Clear();

  const std::string& GetLogin() const { return m_login; }
  const std::string& GetPass() const { return m_pass; }
  const std::string& GetGameId() const { return m_gameId; }
  const std::string& GetExtra() const { return m_extra; }
  const std::vector<Trophy>& GetTrophies() const { return m_trophies; }

 private:
  std::string m_pass;
  std::string m_login;
  std::string m_gameId;
  std::string m_extra;
  std::vector<Trophy> m_trophies;
};
