// A library opened by its soname when first needed, and the entry points it is used by.
//
// A library's entry points are written once, as an X-macro: LIST(X) calls
//     X(field, symbol, result, (parameters))
// for each, its parameters in the terms of the list's type names (a stream, a result code),
// which the struct that holds them takes as template parameters. From the one list come
// the struct (CELLFIT_ENTRY_POINT_FIELD), its loader (CELLFIT_DEFINE_ENTRY_POINT_LOADER),
// and, where the build has the library's header, each entry point held to the type the
// header gives its symbol (CELLFIT_AS_THE_HEADER_DECLARES), the struct then made of the
// header's own types.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace cellfit {

// Opens the library `soname` (once; it stays open for the run) and sets each of `entries`
// to the address of the symbol of the same place in `names`. False, with nothing set, if
// the library or one of the symbols cannot be found.
bool loadLibrary(const char* soname, const char* const* names, void** entries, std::size_t count);

// The entry point at `address` as the function type the caller declares for it: the POSIX
// way from dlsym's object pointer to a function.
template <typename Function> Function entryPoint(void* address) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<Function>(address);
}

// Whether `Declared` is the type of the function given, whatever its noexcept and
// attributes, which a C header may give its functions in C++ (liblzma's does) and which make
// no difference to a call through a pointer; in decltype alone, so that nothing is linked.
template <typename Declared, typename Result, typename... Parameters>
std::is_same<Declared, Result (*)(Parameters...)> isDeclaredAs(Result (*)(Parameters...));

} // namespace cellfit

// The struct's field for an entry point: a pointer to the function as the list declares it.
// A type and a parameter list stand in no parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define CELLFIT_ENTRY_POINT_FIELD(field, symbol, result, parameters) result(*field) parameters;

#define CELLFIT_ENTRY_POINT_NAME(field, symbol, result, parameters) #symbol,

#define CELLFIT_SET_ENTRY_POINT(field, symbol, result, parameters)                                 \
    entries.field = ::cellfit::entryPoint<decltype(entries.field)>(addresses[at++]);

// Defines `bool NAME(STRUCT& entries)`: opens SONAME and sets each of LIST's entry points in
// `entries`, as loadLibrary does; false where the library or one of its symbols is missing.
// NOLINTBEGIN(bugprone-macro-parentheses): STRUCT is a type
#define CELLFIT_DEFINE_ENTRY_POINT_LOADER(NAME, STRUCT, LIST, SONAME)                              \
    bool NAME(STRUCT& entries) {                                                                   \
        constexpr const char* names[] = {LIST(CELLFIT_ENTRY_POINT_NAME)};                          \
        void* addresses[std::size(names)] = {};                                                    \
        if (!::cellfit::loadLibrary(SONAME, names, addresses, std::size(names))) {                 \
            return false;                                                                          \
        }                                                                                          \
        std::size_t at = 0;                                                                        \
        LIST(CELLFIT_SET_ENTRY_POINT)                                                              \
        return true;                                                                               \
    }
// NOLINTEND(bugprone-macro-parentheses)

// Holds an entry point of the list to the type its library's header declares its symbol
// with, `HeaderEntryPoints` being the list's struct made of the header's own types.
#define CELLFIT_AS_THE_HEADER_DECLARES(field, symbol, result, parameters)                          \
    static_assert(                                                                                 \
        decltype(::cellfit::isDeclaredAs<decltype(HeaderEntryPoints::field)>(&(symbol)))::value,   \
        #symbol " is declared here as its header declares it");
