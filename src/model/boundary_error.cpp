/*
 * Copies both texts into arrays the error owns, so they stay readable after the thrower's buffers
 * are gone.
 */
#include "model/boundary_error.h"

#include <cstring>

namespace lark {

namespace {
std::unique_ptr<char[]> copyText(const char* text) {
    if (!text)
        return nullptr;
    const std::size_t n = std::strlen(text);
    // The extra element holds the terminating zero: "abc" has n = 3 and takes 4.
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n + 1);
    return copy;
}
} // namespace

BoundaryError::BoundaryError(const char* origin, const char* reason, int left, int right)
    : m_left(left), m_right(right), m_origin(copyText(origin)), m_reason(copyText(reason)) {}

BoundaryError::~BoundaryError() = default;

} // namespace lark
