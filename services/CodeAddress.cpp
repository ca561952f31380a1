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

std::string Demangled(const char* symbol)
{
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                         &std::free);
  return status == 0 && plain ? std::string(plain.get()) : std::string(symbol);
}

} // namespace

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
    description += "+0x" + Hex(value - reinterpret_cast<std::uintptr_t>(info.dli_fbase), 1);
  }
  if (info.dli_sname && info.dli_saddr) {
    description += ", " + Demangled(info.dli_sname);
    description += "+0x" + Hex(value - reinterpret_cast<std::uintptr_t>(info.dli_saddr), 1);
  }
  return description;
}

std::vector<void*> CaptureStackTrace(int skip, int maxFrames)
{
  if (maxFrames <= 0) return {};
  const int wanted = maxFrames + skip + 1;
  std::vector<void*> frames(static_cast<size_t>(wanted));
  const int count = backtrace(frames.data(), wanted);
  frames.resize(static_cast<size_t>(count));
  const size_t drop = std::min(frames.size(), static_cast<size_t>(skip) + 1);
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(drop));
  return frames;
}

} // namespace vt
