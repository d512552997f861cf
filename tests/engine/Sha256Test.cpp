/*
 * Compares the hex digest of byte strings with known lowercase SHA-256 values, choosing lengths
 * where the number of 64-byte blocks changes.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Sha256.h"

// Lengths on each side of where the padding needs a second block (56) and of a block's end (64).
TEST(Sha256Test, DigestsMatchTheStandardOnesAcrossTheBlockEdges) {
  struct Case {
    std::string bytes;
    const char* hex;
  };
  // 1024 bytes holding each byte value four times, so zero bytes and values above 127 are hashed
  // too.
  std::string every;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  }
  // Padding adds at least 9 bytes: a marker and an 8-byte length. So 55 + 9 = 64 fits one block
  // and 56 needs two; 119 + 9 = 128 fits two and 120 needs three.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
      {every, "785b0751fc2c53dc14a4ce3d800e69ef9ce1009eb327ccf458afe09c242c26c9"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Sha256::Hex(c.bytes), c.hex) << c.bytes.size();
}
