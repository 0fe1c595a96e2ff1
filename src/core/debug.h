// Error reporting: every error path ends in crush_exception, whose text names
// a source file, a line and a message.
#pragma once

#include <exception>
#include <string>


class crush_exception : public std::exception {
 public:
  // text = file + "(" + line + "):" + message + "\n". file is the game's own
  // source path with backslashes, e.g. "src\\player.cpp", never __FILE__.
  // Nothing is written here: an error rethrown with its cause would repeat
  // itself; the program's entry shows the final text once.
  crush_exception(const char* file, int line, const char* message);
  crush_exception(const char* file, int line, const std::string& message);
  crush_exception(const crush_exception& other);
  crush_exception& operator=(const crush_exception& other) = default;
  ~crush_exception() override;

  // How many exist on this thread. Code unwound by an exception tells by it
  // whether the exception is one of ours, made since it last looked, or a
  // foreign one (a Lua error, which must reach its catcher as it stands).
  static int Alive();

  const char* what() const noexcept override { return m_text.c_str(); }
  const std::string& text() const { return m_text; }
  // The message alone, for a report that goes on to the player.
  const std::string& message() const { return m_message; }
  // The same error, its message followed by `more` (file and line kept).
  crush_exception WithAddedText(const std::string& more) const;

 private:
  crush_exception(std::string message, std::string text);

  std::string m_message;
  std::string m_text;
};

// Throws crush_exception(file, line, "Assert error: " + message + " " + the
// condition's source text) when cond is false.
#define CRUSH_ASSERT_AT(file, line, cond, message)                                    \
  do {                                                                                \
    if (!(cond))                                                                      \
      throw crush_exception((file), (line),                                           \
                            std::string("Assert error: ") + (message) + " " + #cond); \
  } while (0)

// The same at the line of the check itself.
#define CRUSH_ASSERT(file, cond, message) CRUSH_ASSERT_AT(file, __LINE__, cond, message)
