#pragma once
// Shared by the model tests: a unit observer that records every notice as
// text (and can be told to throw), and a catcher for BoundaryError*.
#include "model/boundary_error.h"
#include "outside/memorylink/tu_change_listener.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lark::test {

class RecordingListener : public memorylink::ITUChangeListener {
public:
    enum class Throw { Nothing, Std, Boundary };

    void SourceMoved(long oldLeft, long newLeft) override {
        record("SourceMoved", oldLeft, newLeft);
    }
    void TargetMoved(long oldLeft, long newLeft) override {
        record("TargetMoved", oldLeft, newLeft);
    }
    void SourceModified(long s, long e, long n) override { record("SourceModified", s, e, n); }
    void TargetModified(long s, long e, long n) override { record("TargetModified", s, e, n); }
    void Deleting() override { record("Deleting"); }

    std::vector<std::string> notices;
    Throw throwNext = Throw::Nothing;

private:
    void record(const char* what, long a = 0, long b = 0, long c = -9999) {
        std::string text = what;
        if (std::string(what) != "Deleting") {
            text += "(" + std::to_string(a) + "," + std::to_string(b);
            if (c != -9999)
                text += "," + std::to_string(c);
            text += ")";
        }
        notices.push_back(text);
        const Throw t = throwNext;
        throwNext = Throw::Nothing;
        if (t == Throw::Std)
            throw std::runtime_error("listener failed");
        if (t == Throw::Boundary)
            throw new BoundaryError("listener", "failed", 0, 0);
    }
};

// What a call threw, copied out of the BoundaryError (which is then freed).
struct Caught {
    bool thrown = false;
    std::string origin;
    std::string reason;
    int left = 0;
    int right = 0;
};

template <class F> Caught catchBoundary(F&& f) {
    try {
        f();
    } catch (BoundaryError* e) {
        std::unique_ptr<BoundaryError> owned(e);
        return {true, e->getOrigin() ? e->getOrigin() : "", e->getReason() ? e->getReason() : "",
                e->getLeft(), e->getRight()};
    }
    return {};
}

} // namespace lark::test
