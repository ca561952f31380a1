/*
 * Turns code addresses into readable text and collects the return addresses of the current call
 * stack. A description starts with the bare address and grows by module and symbol as far as
 * dladdr knows them, the symbol name passing through the demangler first.
 */
#include "services/CodeAddress.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vt {

namespace {

std::string Hex(std::uintptr_t value, int digits)
{
  char text[32];
  std::snprintf(text, sizeof text, "%0*" PRIxPTR, digits, value);
  return text;
}

} // namespace

std::string DemangledName(const char* name)
{
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
  // The demangler's buffer comes from malloc, hence std::free above; the text is copied before the
  // buffer goes.
  return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

std::string DescribeCodeAddress(const void* address)
{
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  std::string description = Hex(value, 16);
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0) return description;
  if (info.dli_fname && *info.dli_fname) {
    const char* slash = std::strrchr(info.dli_fname, '/');
    description += ", ";
    description += slash ? slash + 1 : info.dli_fname;
    // Offset from the module's load address, so it stays the same when the module is loaded
    // elsewhere.
    description += "+0x" + Hex(value - reinterpret_cast<std::uintptr_t>(info.dli_fbase), 1);
  }
  if (info.dli_sname && info.dli_saddr) {
    description += ", " + DemangledName(info.dli_sname);
    description += "+0x" + Hex(value - reinterpret_cast<std::uintptr_t>(info.dli_saddr), 1);
  }
  return description;
}

// Must not be inlined: the search below relies on this function having its own return address.
[[gnu::noinline]] std::vector<void*> CaptureStackTrace(int skip, int maxFrames)
{
  if (maxFrames <= 0) return {};
  // Up to a few frames of the unwinder (and of a sanitizer's wrapper of it) come before ours.
  constexpr int unwinderFrames = 4;
  const int wanted = maxFrames + std::max(skip, 0) + unwinderFrames;
  std::vector<void*> frames(static_cast<size_t>(wanted));
  frames.resize(static_cast<size_t>(backtrace(frames.data(), wanted)));

  // The caller's frame is the one this function returns to.
  const auto caller = std::find(frames.begin(), frames.end(), __builtin_return_address(0));
  if (caller == frames.end()) return {};
  // With skip 2, maxFrames 18 and the caller at index 1, frames 3 to 20 are returned; if only 10
  // were captured, 3 to 9. Both steps are clamped to the end, so a large skip gives an empty list.
  const auto first = caller + std::min<std::ptrdiff_t>(std::max(skip, 0), frames.end() - caller);
  const auto last = first + std::min<std::ptrdiff_t>(maxFrames, frames.end() - first);
  return {first, last};
}

} // namespace vt
