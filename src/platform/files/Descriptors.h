#pragma once
// Small helpers for files held by descriptor, shared by the path walk and
// the replacement.

#include <QByteArray>

#include <unistd.h>

namespace qx::descriptors {

// Closes `fd` when it is open; -1, to be stored in its place.
inline int closed(int fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
    return -1;
}

// Replaces the descriptor held in `fd` by `other`.
inline void replace(int& fd, int other)
{
    closed(fd);
    fd = other;
}

// A name that opens the very file behind `fd`.
inline QByteArray nameOf(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

}  // namespace qx::descriptors
