// Reading resource scripts into the manager's lists: includes, resource
// definitions with optional bases, and their parameter blocks. Script errors
// are logged and reading goes on with the next resource.
#include <cstring>

#include "hgeresource.h"
#include "resource_param_reader.h"
#include "resource_script_tokenizer.h"

namespace {

int KindOfKeyword(int token) { return token - TTRES_INCLUDE; }

// Leaves the next resource keyword (or the end) for the script loop.
void SkipToNextResource(RScriptParser& parser) {
  for (;;) {
    const int type = parser.get_token();
    if (type == TTEND || IsResourceKeyword(type)) break;
  }
  parser.put_back();
}

}  // namespace

void hgeResourceManager::LoadScript(const std::string& name, RScriptParser* includer) {
  if (m_scriptsRead.count(name)) {
    if (includer) ScriptPostError(m_hge, *includer, "Script ", " already has been parsed.");
    return;
  }

  std::uint32_t size = 0;
  void* data = m_hge->Resource_Load(name.c_str(), &size);
  if (!data) {
    // A script there that cannot be read is no missing one: the engine has
    // logged its path and reason.
    const std::string failure = m_hge->Resource_GetLoadFailure();
    if (m_loadFailure.empty()) m_loadFailure = failure.empty() ? name + ": not found" : failure;
    if (includer)
      ScriptPostError(m_hge, *includer, "Script ",
                      failure.empty() ? " not found." : " can't be read (" + failure + ").");
    else if (failure.empty())
      m_hge->System_Log("Script '%s' not found.", name.c_str());
    return;
  }
  // Only a script that was read counts: a missing one is reported each time.
  // Recorded before parsing, so a script including itself stops there.
  m_scriptsRead.insert(name);
  std::string text(static_cast<const char*>(data), size);
  m_hge->Resource_Free(data);

  RScriptParser parser(name, std::move(text));
  ParseScript(parser);
}

void hgeResourceManager::ParseScript(RScriptParser& parser) {
  for (;;) {
    const int type = parser.get_token();
    if (type == TTEND) return;
    if (type == TTRES_INCLUDE) {
      parser.get_token();
      LoadScript(parser.tkn_string(), &parser);
    } else if (IsResourceKeyword(type)) {
      ParseResource(parser, KindOfKeyword(type));
    } else {
      ScriptPostError(m_hge, parser, "Unrecognized resource specificator ", ".");
      SkipToNextResource(parser);
    }
  }
}

void hgeResourceManager::ParseResource(RScriptParser& parser, int kind) {
  parser.get_token();
  const std::string name = parser.tkn_string();
  if (Find(kind, name.c_str())) {
    ScriptPostError(m_hge, parser, "Resource ", " of the same type already has been defined.");
    SkipToNextResource(parser);
    return;
  }

  const ResDesc* base = nullptr;
  if (parser.get_token() == TTBASED) {
    parser.get_token();
    base = Find(kind, parser.tkn_string().c_str());
    if (!base) ScriptPostError(m_hge, parser, "Base resource ", " is not defined.");
    parser.get_token();
  }

  if (parser.tokentype() != TTOPENBLOCK) {
    ScriptPostError(m_hge, parser, "Illegal resource syntax, ", " found; '{' expected.");
    SkipToNextResource(parser);
    return;
  }

  std::unique_ptr<ResDesc> res =
      base ? base->Derive(name) : MakeResourceDescription(kind, m_hge, name);
  ParseParameters(parser, *res);
  Add(kind, std::move(res));
}

void hgeResourceManager::ParseParameters(RScriptParser& parser, ResDesc& res) {
  ResourceParamReader in(m_hge, parser);
  for (;;) {
    const int type = parser.get_token();
    if (type == TTCLOSEBLOCK) return;
    if (type == TTEND || IsResourceKeyword(type)) {
      ScriptPostError(m_hge, parser, "'}' missed, ", " encountered.");
      parser.put_back();
      return;
    }
    if (res.ReadParameter(type, in)) continue;

    ScriptPostError(m_hge, parser, "Unsupported resource parameter ", ".");
    for (;;) {
      const int next = parser.get_token();
      if (next == TTEND || next == TTCLOSEBLOCK || IsResourceKeyword(next) ||
          IsParameterKeyword(next))
        break;
    }
    parser.put_back();
  }
}
