/*
 * Turns a plain description of a sound into the bytes of a RIFF/WAVE file. The helpers append to
 * the end of a byte vector, low byte first, so the order of calls is the layout of the file.
 * Wav::Bytes fills the fmt and data bodies before wrapping them, because each chunk states its
 * size ahead of its body.
 */
#pragma once
// Builds small RIFF/WAVE files in memory for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

inline void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
inline void PutChunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body) {
  b.insert(b.end(), id, id + 4);
  PutU32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // An odd body gets a zero pad byte that the size field leaves out: a 3-byte body states size 3
  // and takes 12 bytes.
  if (body.size() & 1) b.push_back(0);
}

struct Wav {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t rate = 48000;
  uint16_t bits = 16;
  std::vector<int> samples;                  // interleaved; raw values (0..255 for 8-bit, int16 for 16-bit)
  std::vector<uint8_t> extraChunkBeforeFmt;  // written as a "LIST" chunk when non-empty

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> fmt;
    PutU16(fmt, formatTag);
    PutU16(fmt, channels);
    PutU32(fmt, rate);
    // Bytes per second: 48000 * 1 * 16 / 8 = 96000 with the defaults.
    PutU32(fmt, rate * channels * bits / 8);
    PutU16(fmt, channels * bits / 8);
    PutU16(fmt, bits);
    std::vector<uint8_t> data;
    for (int s : samples) {
      if (bits == 8)
        data.push_back(static_cast<uint8_t>(s));
      else
        PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
    if (!extraChunkBeforeFmt.empty()) PutChunk(body, "LIST", extraChunkBeforeFmt);
    PutChunk(body, "fmt ", fmt);
    PutChunk(body, "data", data);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // Counts "WAVE" and the chunks, not the 8 bytes of "RIFF" and this field.
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

}  // namespace audiotest
