#pragma once
// Observer of one translation unit: told when the unit's source or target
// span moves or is edited, and when the unit goes away.

namespace memorylink {

class ITUChangeListener {
public:
    virtual ~ITUChangeListener() = default;
    virtual void SourceMoved(long oldLeft, long newLeft) = 0;
    virtual void TargetMoved(long oldLeft, long newLeft) = 0;
    virtual void SourceModified(long dirtyStart, long dirtyEnd, long insertedCount) = 0;
    virtual void TargetModified(long dirtyStart, long dirtyEnd, long insertedCount) = 0;
    virtual void Deleting() = 0;
};

} // namespace memorylink
