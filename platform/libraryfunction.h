// A library the program loads at its first use (QLibrary) rather than at start, so the window
// shows first: its functions are found by name, each into a pointer of its own type.
#pragma once

#include <QLibrary>

namespace libs {

// Sets `f` to the function `name` of the loaded `lib`; false when the library has none.
template<typename F>
bool resolve(QLibrary &lib, F &f, const char *name)
{
    f = reinterpret_cast<F>(lib.resolve(name));
    return f != nullptr;
}

} // namespace libs
