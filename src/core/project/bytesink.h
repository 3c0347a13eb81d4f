// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vantrel {

/// Takes the bytes of a file piece by piece, as they are made.
using ByteSink = std::function<void(std::string_view)>;
/// Makes a file's bytes into a sink. It may be run twice (a file written in place is made whole
/// first), so it must give the same bytes each time.
using ByteProducer = std::function<void(const ByteSink&)>;

/// Gathers small pieces and hands them on in blocks, so that a file made a few bytes at a time
/// is written in few calls and never held whole. `flush` hands on the rest at the end.
class BlockWriter {
public:
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;
    explicit BlockWriter(const ByteSink& sink) : m_sink(sink) { m_block.reserve(BlockSize); }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    /// The block being filled, to append to; `maybeFlush` after appending.
    std::string& block() { return m_block; }
    void maybeFlush()
    {
        if (m_block.size() >= BlockSize)
            flush();
    }
    void append(std::string_view bytes)
    {
        m_block.append(bytes);
        maybeFlush();
    }
    void flush()
    {
        if (!m_block.empty())
            m_sink(m_block);
        m_block.clear();
    }

private:
    const ByteSink& m_sink;
    std::string m_block;
};

/// Collects everything a producer makes into one string.
inline std::string producedBytes(const ByteProducer& produce)
{
    std::string bytes;
    produce([&bytes](std::string_view chunk) { bytes.append(chunk); });
    return bytes;
}

} // namespace vantrel
