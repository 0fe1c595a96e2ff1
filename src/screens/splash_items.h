// The steps of the splash sequence: a picture that fades in, waits and fades
// out, and the loading step that initialises the resources with a progress
// bar. Each step's Update reports done; its owner then drops it.
#pragma once

#include <hge.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hgerect.h"
#include "hgevector.h"

class Video;
class hgeFont;
class hgeSprite;

class ISplashItem {
 public:
  virtual ~ISplashItem() = default;
  // True when done.
  virtual bool Update(float dt) = 0;
  virtual void Render() = 0;
  virtual void Skip() = 0;
  // Readies what the step shows, at the latest just before its first update;
  // a step's heavy loading waits for this rather than for the splash's start.
  virtual void Prepare() {}
  // Asks for what Prepare will need to be readied off the main thread
  // meanwhile; Prepare works the same whether or not it was asked.
  virtual void LoadAhead() {}
};

// The picture is decoded when the step is prepared: a long splash does not
// hold up its first frame with pictures shown only later.
class SplashItemPicture : public ISplashItem {
 public:
  // Throws crush_exception "can't load texture: " + path when there is no
  // such file; one that is there but no picture throws the same from Prepare.
  SplashItemPicture(HGE* engine, const std::string& back, float wait, float fadeIn, float fadeOut,
                    bool skip);
  ~SplashItemPicture() override;

  bool Update(float dt) override;
  void Render() override;
  void Skip() override;
  void Prepare() override;
  void LoadAhead() override;
  bool Prepared() const { return m_texture != 0; }

  std::uint32_t GetColor() const { return m_color; }

 private:
  HGE* m_hge;
  std::string m_back;
  float m_wait;
  float m_fadeInLeft;
  float m_fadeOutLeft;
  float m_fadeIn;
  float m_fadeOut;
  HTEXTURE m_texture = 0;
  std::unique_ptr<hgeSprite> m_sprite;
  std::uint32_t m_color = 0xFF000000u;
  bool m_skip;
};

// A video over the whole screen, with an optional audio stream beside it;
// done when the video has closed (its end or an obeyed skip).
class SplashItemVideo : public ISplashItem {
 public:
  // A missing file throws crush_exception at once; the video opens when the
  // step is prepared, and its other errors throw then.
  SplashItemVideo(HGE* engine, const std::string& videoPath, const std::string& audioPath,
                  bool invertX, bool invertY, bool skip, float skipAfter);
  ~SplashItemVideo() override;

  bool Update(float dt) override;
  void Prepare() override;
  void Render() override;
  // Closes the video when skipping is allowed and skip_after has passed.
  void Skip() override;

  const Video& GetVideo() const { return *m_video; }
  HSTREAM GetAudioStream() const { return m_stream; }

 private:
  HGE* m_hge;
  std::string m_videoPath;
  std::string m_audioPath;
  std::shared_ptr<Video> m_video;
  HSTREAM m_stream = 0;
  bool m_skip;
  float m_skipAfter;
  float m_elapsed = 0.0f;
  bool m_started = false;
};

// What the loading step draws and plays, read from its table.
struct SplashLoadingLayout {
  hgeVector imagePosition;
  std::string text;
  hgeVector textPosition;
  int textMode = 2;
  std::string fontPath;  // the font loads when the step is prepared
  float fontScale = 1.0f;
  std::uint32_t fontColor = 0xFFFFFFFFu;
  hgeRect progressRect;
  std::string music;
};

class SplashItemLoading : public ISplashItem {
 public:
  // Takes the picture sprite and the progress sprite (may be null).
  SplashItemLoading(HGE* engine, hgeSprite* picture, hgeSprite* progress,
                    const SplashLoadingLayout& layout);
  ~SplashItemLoading() override;

  bool Update(float dt) override;
  void Prepare() override;
  void Render() override;
  void Skip() override {}

  // The resource manager and the console controls; the main screen needs
  // them even when the splash table has no loading step.
  static void InitializeResources();

 private:
  void StartMusic();

  HGE* m_hge;
  std::unique_ptr<hgeSprite> m_picture;
  std::unique_ptr<hgeFont> m_font;
  std::unique_ptr<hgeSprite> m_progress;
  SplashLoadingLayout m_layout;
  int m_counter = 0;
  bool m_musicTried = false;
  HSTREAM m_musicStream = 0;
  HCHANNEL m_musicChannel = 0;
};
