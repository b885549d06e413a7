#pragma once
// The one exception of the translation-unit model. It is thrown as a pointer
// to a heap object; whoever catches it deletes it.
#include <memory>

namespace lark {

class BoundaryError {
public:
    // Both texts are copied; a null text stays null.
    BoundaryError(const char* origin, const char* reason, int left, int right);
    BoundaryError(const BoundaryError&) = delete;
    BoundaryError& operator=(const BoundaryError&) = delete;
    virtual ~BoundaryError();

    const char* getOrigin() const { return m_origin.get(); }
    const char* getReason() const { return m_reason.get(); }
    int getLeft() const { return m_left; }
    int getRight() const { return m_right; }

private:
    int m_left;
    int m_right;
    std::unique_ptr<char[]> m_origin;
    std::unique_ptr<char[]> m_reason;
};

} // namespace lark
