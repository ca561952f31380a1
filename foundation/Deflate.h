// TDeflateStream: a filter stream that compresses what is written to it, or decompresses what is read from
// it, in the raw DEFLATE format of RFC 1951 (no zlib or gzip framing, no checksum).
//
// Compressing. Input collects in a 64 KiB ring window. The candidates for a match at a position are the
// positions where its pair of byte values last occurred (64 of them, most recent first, within 32 KiB).
// Matching is greedy (the longest match among them is taken, the most recent of equal ones, no lazy
// evaluation), which keeps the encoder fast and its output fully determined by the input and the calls
// made. The match finder (TMatchFinder below) does not visit the 64: hash chains of three and four bytes
// lead it to the candidates that can win. Dynamic blocks collect tokens until the token buffer is nearly
// full, then get codes built from the block's own frequencies. A compressing stream takes about 1.6 MiB:
// 1.3 MiB for the match finder, 256 KiB of tokens and the window.
//
// Decompressing. Blocks are decoded into a straight output buffer that keeps the 32 KiB of history that
// distances refer to, and handed out from there. Codes are decoded with lookup tables (see Huffman.h);
// while plenty of input is at hand, a fast loop takes each symbol with its extra bits in one lookup
// (InflateTables.h), refills a 64-bit bit buffer with one load, takes up to three literals per refill and
// copies matches a word at a time; near the end of the input the careful loop takes over, which fetches
// only the bytes a code needs. Both give the same bytes and the same errors. When a Read returns, the
// stream has taken exactly the bytes of the compressed data it used from its source and nothing after
// them, so a caller can go on reading whatever follows (a zlib trailer, the next chunk). Other sources
// are read a byte at a time as bits are needed; a seekable source is read ahead in pieces (or, when it
// holds its bytes in memory, lends them) and is set back to the first unused byte at the end of each Read.
//
// Finishing. The last block is written by Finish, which may raise like any write; an owner calls it before
// it considers the data complete. The destructor only frees memory: an error during destruction would be
// lost, and data that was never finished must not look finished.
#pragma once

#include "foundation/Huffman.h"
#include "foundation/InflateTables.h"

#include <cstdint>
#include <memory>

namespace vt {

// The compression method of a writing stream.
enum class TDeflateMode : uint8_t {
  Dynamic = 0, // dynamic Huffman blocks, the default
  Fixed = 1,   // the fixed Huffman code of RFC 1951
  Stored = 2,  // uncompressed stored blocks
};

class TDeflateStream : public THuffmanBitStream {
public:
  static constexpr int Decompress = 0;
  static constexpr int Compress = 1;
  static constexpr int EitherWay = -1; // compress when source can write, else decompress

  // A stream that cannot go the asked way has neither CanRead nor CanWrite. The source is not owned.
  TDeflateStream(TBaseStream* source, int direction);
  ~TDeflateStream() override;

  // Writing raises EInOutError "Stream not open for write" unless the stream compresses.
  int64_t Write(const void* buffer, int64_t count) override;
  // Reading raises EInOutError "Stream not open for read" unless the stream decompresses. Reading past the
  // final block raises "Read less than expected" while Strict, else returns the bytes there were. Corrupt
  // data raises "Error in compressed data"; input that ends early raises the source's short-read error.
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Available() override;
  // Compressing: encodes everything written so far and closes the current block (not the final one),
  // then hands the complete bytes to the source. Decompressing: nothing.
  void Flush() override;
  // Compressing: encodes what is pending, ends the data with a final block and writes the last partial
  // byte. Nothing may be written afterwards. Decompressing: nothing.
  void Finish();
  // Switches the method for the data written from now on; an open block of another method is closed first.
  void SetCompression(TDeflateMode mode);
  const char* ClassName() const override { return "TDeflateStream"; }

  TDeflateMode Mode = TDeflateMode::Dynamic;

private:
  // Writer.
  void AppendInput(const uint8_t* data, int count);
  void Encode();
  void EncodeMatchesAndLiterals();
  int FindMatch(uint32_t& distance);
  void EmitLiteral(uint8_t byte);
  void EmitMatch(int length, uint32_t distance);
  void ConsumeInput(int count);
  void StartFixedBlock();
  void WriteDynamicBlock();
  void WriteStoredBlock();

  // Reader.
  void ReadBlockHeader();
  void ReadDynamicCodes();
  void ReadStoredData(int64_t wanted);
  void DecodeHuffmanData(int64_t wanted);
  void MakeRoomForOutput(int32_t needed);
  void ReleaseLookahead();

  // Writer: ring buffer of WindowSize bytes, indexed modulo WindowSize, whose first WindowSlack bytes are
  // mirrored after the end, so that match comparisons (up to 258 bytes, read 8 at a time) need no wrap.
  // Reader: the output buffer, ReadBufferSize bytes and ReadSlack more: the history and the bytes decoded
  // since, from the start; once it is full and handed out, the last ReadHistory bytes move to the front.
  // The slack takes what word-wise match copies write beyond a match, and a match beyond the bytes asked.
  static constexpr int WindowSize = 65536;
  static constexpr int WindowSlack = 258 + 16;
  static constexpr int32_t ReadHistory = 32768;
  static constexpr int32_t ReadBufferSize = 256 * 1024;
  static constexpr int32_t ReadSlack = 2 * 258 + 32;
  std::unique_ptr<uint8_t[]> Window;
  // Writer: next byte to encode. Reader: next free place for decoded bytes.
  uint32_t WinPos = 0;
  // Writer: place where new input is appended. Reader: next byte to hand to the caller.
  uint32_t WinMark = 0;
  // Writer: bytes appended but not yet encoded. Reader: decoded bytes not yet handed out.
  int32_t Pending = 0;
  // Writer: the next block header gets BFINAL = 1. Reader: the block being read had BFINAL = 1.
  bool FinalBlock = false;
  // Writer: encode everything pending and close the block.
  bool Finishing = false;
  // Writer: a block header was written and its end-of-block code not yet.
  bool BlockOpen = false;

  THuffmanTable LitLenCodes;
  THuffmanTable DistCodes;

  // Writer: input bytes consumed by the encoder since the stream was made. 64 bits: streams beyond
  // 2 GiB must not overflow it.
  int64_t TotalIn = 0;

  // The match finder. The candidates at a position are the 64 most recent earlier positions where its pair
  // of byte values started (at least two bytes back), within reach of a distance; positions are entered
  // with the pair's count so far (its ordinal), so that a position is a candidate when its pair's count has
  // grown by at most 64 since. Chains of positions, most recent first, by a hash of the three and of the
  // four bytes there, find the good candidates: one that matches four bytes or more is on the chain of the
  // four bytes at the current position, one of exactly three on the chain of the three; a search visits
  // those and the few others that share their hash, instead of every position of the pair.
  //
  // Positions are held modulo 2^32, plus ChainBias, so that the zeros of a new table read as far in the
  // past; links and ordinals by position modulo the window are written before they are read. A position
  // is entered once its pair has been consumed and its four bytes are at hand (HashedTo).
  struct TMatchFinder {
    static constexpr int HashBits = 16;
    static constexpr uint32_t ChainBias = 65536;
    static constexpr uint32_t Candidates = 64;
    // Counts modulo 2^16: pair counts within reach differ by less.
    uint16_t PairCounts[65536] = {};
    uint32_t Head3[1 << HashBits] = {};
    uint32_t Head4[1 << HashBits] = {};
    uint16_t Ordinals[WindowSize];  // by position modulo the window
    uint32_t Previous3[WindowSize];
    uint32_t Previous4[WindowSize];
  };
  std::unique_ptr<TMatchFinder> MatchFinder;
  int64_t HashedTo = 0; // positions below it are entered
  void EnterPositions();

  // Dynamic blocks: (value, kind) pairs; kind -1 a literal/length symbol, -2 a distance symbol, n >= 0 the
  // n raw extra bits in value. A block is written once it holds more than TokenLimit tokens; one step adds
  // at most four, and the end-of-block code one more.
  struct TToken {
    int16_t Value;
    int16_t Kind;
  };
  static constexpr int TokenLimit = 65526;
  static constexpr int TokenCapacity = 65537;
  std::unique_ptr<TToken[]> Tokens;
  int32_t TokenCount = 0;

  // Reader.
  enum class TReadState : uint8_t { BlockHeader, StoredData, HuffmanData };
  TReadState ReadState = TReadState::BlockHeader;
  int32_t StoredRemaining = 0;
  const TInflateTable* LitLenTable = nullptr;
  const TInflateTable* DistTable = nullptr;
  // A seekable source is read ahead in pieces while a Read runs and is set back to the end of the bytes
  // used before it returns, which saves a call into the source per byte.
  TSeekableStream* SeekableSource = nullptr;
  static constexpr int LookaheadSize = 16384;
  std::unique_ptr<uint8_t[]> Lookahead;
  // Dynamic blocks build their decoders here.
  std::unique_ptr<THuffmanDecoder> CodeLengthDecoder;
  std::unique_ptr<TInflateTable> DynamicLitLenTable;
  std::unique_ptr<TInflateTable> DynamicDistTable;
};

} // namespace vt
