// Bakes the game font's distance-field atlas once, at build time, so start-up only reads it.
#include <cstdio>
#include <string>

#include "engine/render/Font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontbake FONT.ttf OUT.sdf\n");
    return 2;
  }
  engine::Font font;
  if (!font.Load(argv[1])) {
    std::fprintf(stderr, "fontbake: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string out = argv[2];
  const std::string temp = out + ".tmp";
  if (!font.WriteBaked(temp) || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::fprintf(stderr, "fontbake: cannot write %s\n", out.c_str());
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
