#pragma once
// A window's control by its name (its objectName), typed as its kind. A
// control that is not there raises qx::NilObjectException.

#include <QObject>
#include <QString>

#include "Guard.h"

namespace qx {

template <class T>
T* controlNamed(const QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw NilObjectException(std::string("no control ") + name);
    }
    return found;
}

}  // namespace qx
