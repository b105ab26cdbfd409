#pragma once

// A caller's place in the source: std::source_location where the standard library gives it, and
// the compiler's own built-ins where it does not (clang before 15 with GCC's library has the header
// but not the built-in it needs). Both give file_name(), function_name() and line().

#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>

namespace Module_Common {
using SourceSite = std::source_location;
}

#else

namespace Module_Common {
class SourceSite {
public:
    static constexpr SourceSite current(const char* file = __builtin_FILE(),
                                        const char* function = __builtin_FUNCTION(),
                                        unsigned line = __builtin_LINE()) noexcept
    {
        SourceSite site;
        site.file_ = file;
        site.function_ = function;
        site.line_ = line;
        return site;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
};
} // namespace Module_Common

#endif
