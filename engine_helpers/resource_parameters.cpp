// The parameters each resource kind accepts in a resource script.
#include "resource_descriptions.h"
#include "resource_param_reader.h"

namespace {

// COLORMUL clears the BLEND_COLORADD bit and COLORADD sets it. ALPHAADD clears BLEND_ALPHABLEND
// and NOZWRITE clears BLEND_ZWRITE. CIRCLE, RECT and ALPHA have no rule here, so ReadFlags logs
// them as unsupported.
const ResourceFlagRule kBlendRules[] = {
    {TTCON_COLORMUL, BLEND_COLORADD, 0},
    {TTCON_COLORADD, BLEND_COLORADD, BLEND_COLORADD},
    {TTCON_ALPHABLND, BLEND_ALPHABLEND, BLEND_ALPHABLEND},
    {TTCON_ALPHAADD, BLEND_ALPHABLEND, 0},
    {TTCON_ZWRITE, BLEND_ZWRITE, BLEND_ZWRITE},
    {TTCON_NOZWRITE, BLEND_ZWRITE, 0},
};

// Animation mode bits: 1 reverse, 2 ping-pong, 4 loop.
const ResourceFlagRule kModeRules[] = {
    {TTCON_FORWARD, 1, 0}, {TTCON_REVERSE, 1, 1},  {TTCON_PINGPONG, 2, 2},
    {TTCON_NOPINGPONG, 2, 0}, {TTCON_LOOP, 4, 4}, {TTCON_NOLOOP, 4, 0},
};

// The table length comes from the array type, so the count passed to the reader always matches the
// table.
template <std::size_t N>
void ReadFlags(ResourceParamReader& in, int& bits, const ResourceFlagRule (&rules)[N]) {
  in.ReadFlags(bits, rules, N);
}

// Reads x, y, w, h in that order. A list cut short by '}' leaves the rest unchanged: "rect = 0, 0
// }" sets only x and y.
void ReadRect(ResourceParamReader& in, float& x, float& y, float& w, float& h) {
  in.ReadFloat(x);
  in.ReadFloat(y);
  in.ReadFloat(w);
  in.ReadFloat(h);
}

// texture, rect, hotspot, blendmode, color, zorder, flip
bool ReadSpriteParameter(int token, SpriteParams& p, ResourceParamReader& in) {
  // Serves both sprites and animations. It returns false for any other token so the caller can try
  // the base handler.
  switch (token) {
    case TTPAR_TEXTURE: in.ReadString(p.texture); return true;
    case TTPAR_RECT: ReadRect(in, p.x, p.y, p.w, p.h); return true;
    case TTPAR_HOTSPOT:
      in.ReadFloat(p.hotX);
      in.ReadFloat(p.hotY);
      return true;
    // The flags start from the current p.blend, so only the bits named by the given keywords
    // change and the others keep their value.
    case TTPAR_BLENDMODE: ReadFlags(in, p.blend, kBlendRules); return true;
    case TTPAR_COLOR: in.ReadHex(p.color); return true;
    case TTPAR_ZORDER: in.ReadFloat(p.z); return true;
    // Reads two booleans, flipX then flipY. Each is true only when its text begins with 't' or
    // 'T'.
    case TTPAR_FLIP:
      in.ReadBool(p.flipX);
      in.ReadBool(p.flipY);
      return true;
    default: return false;
  }
}

}  // namespace

// Handles only resgroup. Any other token gives false, which ParseParameters logs as an unsupported
// parameter.
bool ResDesc::ReadParameter(int token, ResourceParamReader& in) {
  if (token != TTPAR_RESGROUP) return false;
  in.ReadInt(resgroup);
  return true;
}

namespace {

// Adds filename on top of the base handler. The qualified call goes straight to ResDesc's version
// even if ReadParameter is virtual, so it cannot come back into the calling override.
template <class Params>
bool ReadFileParameter(ResDesc& self, int token, Params& p, ResourceParamReader& in) {
  if (token == TTPAR_FILENAME) {
    in.ReadString(p.filename);
    return true;
  }
  return self.ResDesc::ReadParameter(token, in);
}

}  // namespace

// Resource, effect, stream and string table accept only filename and resgroup.
bool RResource::ReadParameter(int token, ResourceParamReader& in) {
  return ReadFileParameter(*this, token, params, in);
}

bool REffect::ReadParameter(int token, ResourceParamReader& in) {
  return ReadFileParameter(*this, token, params, in);
}

bool RStream::ReadParameter(int token, ResourceParamReader& in) {
  return ReadFileParameter(*this, token, params, in);
}

bool RStringTable::ReadParameter(int token, ResourceParamReader& in) {
  return ReadFileParameter(*this, token, params, in);
}

// mipmap is checked first; then filename and resgroup as for any file resource.
bool RTexture::ReadParameter(int token, ResourceParamReader& in) {
  if (token == TTPAR_MIPMAP) {
    in.ReadBool(params.mipmap);
    return true;
  }
  return ReadFileParameter(*this, token, params, in);
}

// amplify is read through tkn_int, so a value past int's range is clamped and non-numeric text
// gives 0.
bool RMusic::ReadParameter(int token, ResourceParamReader& in) {
  if (token == TTPAR_AMPLIFY) {
    in.ReadInt(params.amplify);
    return true;
  }
  return ReadFileParameter(*this, token, params, in);
}

// A target takes no filename. size reads width then height, and "size = 640 }" sets only the
// width.
bool RTarget::ReadParameter(int token, ResourceParamReader& in) {
  switch (token) {
    case TTPAR_SIZE:
      in.ReadInt(params.width);
      in.ReadInt(params.height);
      return true;
    case TTPAR_ZBUFFER: in.ReadBool(params.zbuffer); return true;
    default: return ResDesc::ReadParameter(token, in);
  }
}

// The || short-circuits, so the base handler sees the token only when the sprite reader declines
// it.
bool RSprite::ReadParameter(int token, ResourceParamReader& in) {
  return ReadSpriteParameter(token, params, in) || ResDesc::ReadParameter(token, in);
}

// Lookup order is the animation's own keys, then the sprite keys, then resgroup.
bool RAnimation::ReadParameter(int token, ResourceParamReader& in) {
  switch (token) {
    case TTPAR_FRAMES: in.ReadInt(params.frames); return true;
    case TTPAR_FPS: in.ReadFloat(params.fps); return true;
    // For example, "mode = REVERSE, LOOP" starting from 0 gives 1, then 1 | 4 = 5.
    case TTPAR_MODE: ReadFlags(in, params.mode, kModeRules); return true;
    default:
      return ReadSpriteParameter(token, params, in) || ResDesc::ReadParameter(token, in);
  }
}

// blendmode, color and zorder are read as for a sprite but into the font's own fields. The default
// case adds filename and resgroup.
bool RFont::ReadParameter(int token, ResourceParamReader& in) {
  switch (token) {
    case TTPAR_MIPMAP: in.ReadBool(params.mipmap); return true;
    case TTPAR_BLENDMODE: ReadFlags(in, params.blend, kBlendRules); return true;
    case TTPAR_COLOR: in.ReadHex(params.color); return true;
    case TTPAR_ZORDER: in.ReadFloat(params.z); return true;
    case TTPAR_SCALE: in.ReadFloat(params.scale); return true;
    case TTPAR_PROPORTION: in.ReadFloat(params.proportion); return true;
    case TTPAR_ROTATION: in.ReadFloat(params.rotation); return true;
    case TTPAR_TRACKING: in.ReadFloat(params.tracking); return true;
    case TTPAR_SPACING: in.ReadFloat(params.spacing); return true;
    default: return ReadFileParameter(*this, token, params, in);
  }
}

// The sprite is kept only as a name string here.
bool RParticle::ReadParameter(int token, ResourceParamReader& in) {
  if (token == TTPAR_SPRITE) {
    in.ReadString(params.sprite);
    return true;
  }
  return ReadFileParameter(*this, token, params, in);
}

// Reuses the rectangle reader. mesh reads cols then rows, and a distortion takes no filename.
bool RDistort::ReadParameter(int token, ResourceParamReader& in) {
  switch (token) {
    case TTPAR_TEXTURE: in.ReadString(params.texture); return true;
    case TTPAR_RECT: ReadRect(in, params.x, params.y, params.w, params.h); return true;
    case TTPAR_MESH:
      in.ReadInt(params.cols);
      in.ReadInt(params.rows);
      return true;
    case TTPAR_BLENDMODE: ReadFlags(in, params.blend, kBlendRules); return true;
    case TTPAR_COLOR: in.ReadHex(params.color); return true;
    case TTPAR_ZORDER: in.ReadFloat(params.z); return true;
    default: return ResDesc::ReadParameter(token, in);
  }
}

// Creates a fresh description for the given kind and moves the name into it. Any kind without a
// case gives nullptr.
std::unique_ptr<ResDesc> MakeResourceDescription(int kind, HGE* hge, std::string name) {
  switch (kind) {
    case RES_RESOURCE: return std::make_unique<RResource>(hge, std::move(name));
    case RES_TEXTURE: return std::make_unique<RTexture>(hge, std::move(name));
    case RES_EFFECT: return std::make_unique<REffect>(hge, std::move(name));
    case RES_MUSIC: return std::make_unique<RMusic>(hge, std::move(name));
    case RES_STREAM: return std::make_unique<RStream>(hge, std::move(name));
    case RES_TARGET: return std::make_unique<RTarget>(hge, std::move(name));
    case RES_SPRITE: return std::make_unique<RSprite>(hge, std::move(name));
    case RES_ANIMATION: return std::make_unique<RAnimation>(hge, std::move(name));
    case RES_FONT: return std::make_unique<RFont>(hge, std::move(name));
    case RES_PARTICLE: return std::make_unique<RParticle>(hge, std::move(name));
    case RES_DISTORT: return std::make_unique<RDistort>(hge, std::move(name));
    case RES_STRTABLE: return std::make_unique<RStringTable>(hge, std::move(name));
    default: return nullptr;
  }
}
