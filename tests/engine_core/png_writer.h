// libpng writing a picture into a string, for the decoder's tests.
#pragma once

#include <png.h>

#include <string>

class PngWriter {
 public:
  // info is built from png, which works only because png is declared first and so is initialised
  // first.
  PngWriter()
      : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
        info(png_create_info_struct(png)) {
    // Every chunk libpng writes is appended to the end of bytes through Append; no flush callback
    // is given.
    png_set_write_fn(png, &bytes, &Append, nullptr);
  }
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  png_structp png;
  png_infop info;
  std::string bytes;

 private:
  static void Append(png_structp p, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
  }
};
