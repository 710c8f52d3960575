#include "Platform/Storage/WriteAheadLog.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace WriteAheadLog {
namespace {

constexpr size_t kHeader = 32;
constexpr size_t kFrameHeader = 24;
constexpr uint32_t kMagicLittle = 0x377f0682;  // checksums over little-endian words
constexpr uint32_t kMagicBig = 0x377f0683;
constexpr uint32_t kVersion = 3007000;

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Checksum {
    uint32_t s0 = 0, s1 = 0;
    bool bigEndian = true;

    // SQLite's running sum over pairs of 32-bit words.
    void Add(const unsigned char* p, size_t bytes) {
        for (size_t i = 0; i + 8 <= bytes; i += 8) {
            s0 += Word(p + i) + s1;
            s1 += Word(p + i + 4) + s0;
        }
    }
    uint32_t Word(const unsigned char* p) const {
        return bigEndian ? BigEndian(p)
                         : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    bool Matches(const unsigned char* p) const { return BigEndian(p) == s0 && BigEndian(p + 4) == s1; }
};

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

std::optional<std::string> Damage(const fs::path& wal) {
    std::error_code ec;
    // A log no longer than its header holds no change to lose.
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) <= kHeader || ec) return std::nullopt;
    std::ifstream in(wal, std::ios::binary);
    std::array<unsigned char, kHeader> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), kHeader)) return std::nullopt;
    const uint32_t magic = BigEndian(&header[0]);
    Checksum sum;
    sum.bigEndian = magic == kMagicBig;
    sum.Add(header.data(), 24);
    const uint32_t pageSize = BigEndian(&header[8]);
    if ((magic != kMagicLittle && magic != kMagicBig) || BigEndian(&header[4]) != kVersion ||
        !ValidPageSize(pageSize) || !sum.Matches(&header[24]))
        return std::string("its header is damaged, so every change in it is lost");

    // Frames are read while they belong to this round of the log (its salts). The first whose checksum
    // fails ends what SQLite will replay. It is damage only when a commit of this round follows it: a
    // killed writer leaves its last frame's header written and its page not, which fails the same way.
    std::vector<unsigned char> frame(kFrameHeader + pageSize);
    long index = 0, broken = -1;
    while (true) {
        in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()));
        const auto read = size_t(in.gcount());
        if (read < 16 || BigEndian(&frame[8]) != BigEndian(&header[16]) ||
            BigEndian(&frame[12]) != BigEndian(&header[20]))
            break;
        if (read < frame.size()) break;  // a write cut short: it never committed
        ++index;
        const bool commit = BigEndian(&frame[4]) != 0;
        if (broken < 0) {
            sum.Add(frame.data(), 8);
            sum.Add(frame.data() + kFrameHeader, pageSize);
            if (!sum.Matches(&frame[16])) broken = index;
        }
        if (broken >= 0 && index > broken && commit)
            return fmt::format("frame {} fails its checksum, so the changes committed from there on are lost",
                               broken);
    }
    return std::nullopt;
}

}  // namespace WriteAheadLog
