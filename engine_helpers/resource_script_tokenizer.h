// The tokenizer of resource scripts (".res"): numbers, quoted and unquoted
// strings, and the keywords of the script language matched as prefixes.
#pragma once

#include <cstdint>
#include <string>

// Token types. Resource keywords are 11-23, parameter keywords 26-48, value
// keywords 51-65.
enum ResourceToken : int {
  TTNONE = 0,
  TTEND = 1,
  TTNUMBER = 2,
  TTSTRING = 3,
  TTBOOL = 4,
  TTEQUALS = 5,
  TTBASED = 6,
  TTSEPARATOR = 7,
  TTOPENBLOCK = 8,
  TTCLOSEBLOCK = 9,

  TTRES_INCLUDE = 11,
  TTRES_RESOURCE = 12,
  TTRES_TEXTURE = 13,
  TTRES_SOUND = 14,
  TTRES_MUSIC = 15,
  TTRES_STREAM = 16,
  TTRES_TARGET = 17,
  TTRES_SPRITE = 18,
  TTRES_ANIMATION = 19,
  TTRES_FONT = 20,
  TTRES_PARTICLE = 21,
  TTRES_DISTORTION = 22,
  TTRES_STRTABLE = 23,

  TTPAR_FILENAME = 26,
  TTPAR_RESGROUP = 27,
  TTPAR_MIPMAP = 28,
  TTPAR_AMPLIFY = 29,
  TTPAR_SIZE = 30,
  TTPAR_ZBUFFER = 31,
  TTPAR_TEXTURE = 32,
  TTPAR_RECT = 33,
  TTPAR_HOTSPOT = 34,
  TTPAR_BLENDMODE = 35,
  TTPAR_COLOR = 36,
  TTPAR_ZORDER = 37,
  TTPAR_FLIP = 38,
  TTPAR_SCALE = 39,
  TTPAR_PROPORTION = 40,
  TTPAR_ROTATION = 41,
  TTPAR_FRAMES = 42,
  TTPAR_FPS = 43,
  TTPAR_MODE = 44,
  TTPAR_TRACKING = 45,
  TTPAR_SPACING = 46,
  TTPAR_SPRITE = 47,
  TTPAR_MESH = 48,

  TTCON_COLORMUL = 51,
  TTCON_COLORADD = 52,
  TTCON_ALPHABLND = 53,
  TTCON_ALPHAADD = 54,
  TTCON_ZWRITE = 55,
  TTCON_NOZWRITE = 56,
  TTCON_FORWARD = 57,
  TTCON_REVERSE = 58,
  TTCON_PINGPONG = 59,
  TTCON_NOPINGPONG = 60,
  TTCON_LOOP = 61,
  TTCON_NOLOOP = 62,
  TTCON_CIRCLE = 63,
  TTCON_RECT = 64,
  TTCON_ALPHA = 65,
};

inline bool IsResourceKeyword(int token) { return token >= TTRES_INCLUDE && token <= TTRES_STRTABLE; }
inline bool IsParameterKeyword(int token) { return token >= TTPAR_FILENAME && token <= TTPAR_MESH; }

class RScriptParser {
 public:
  // The text is read up to its first zero byte, as a C string would be.
  RScriptParser(std::string scriptname, std::string text);

  // Reads the next token; returns its type.
  int get_token();
  // Steps back over the token just read (one step only).
  void put_back();

  int tokentype() const { return m_tokentype; }
  const std::string& tkn_string() const { return m_token; }
  const std::string& scriptname() const { return m_scriptname; }
  int line() const { return m_line; }

  // Value readers over the current token's text.
  int tkn_int() const;
  float tkn_float() const;
  bool tkn_bool() const;  // true when the text begins with t or T
  // Hexadecimal digits; a character beyond f counts as 15, one below 0 as 0.
  std::uint32_t tkn_hex() const;

 private:
  bool skip_blanks_and_comments();

  std::string m_scriptname;
  std::string m_text;
  std::size_t m_pos = 0;
  int m_line = 1;
  std::size_t m_prevPos = 0;
  int m_prevLine = 1;

  int m_tokentype = TTNONE;
  std::string m_token;
};
