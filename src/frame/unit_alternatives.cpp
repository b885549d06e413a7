/*
 * Ties a heap-allocated list of word alternatives to a translation unit through a named attribute
 * holding its address. Attaching registers each element as a change listener, and dropping undoes
 * that before freeing list and attribute. Full release drops the alternatives first, then frees
 * the remaining attributes.
 */
#include "frame/unit_alternatives.h"

#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"

namespace lark {

AlternativesList* AlternativesOf(CInternalTranslationUnit* unit) {
    if (!unit)
        return nullptr;
    auto* attr = dynamic_cast<CTUBinaryAttribute*>(unit->getUserAttr(kWordAlternativesAttr));
    return attr ? static_cast<AlternativesList*>(attr->getPointerValue()) : nullptr;
}

void AttachAlternatives(CInternalTranslationUnit* unit, AlternativesList* list) {
    // Frees any earlier list, so the one passed in must not already be attached.
    DropAlternatives(unit);
    auto* attr = new CTUBinaryAttribute(kWordAlternativesAttr);
    attr->setPointerValue(list);
    unit->setUserAttr(attr);
    // Listeners are element addresses: resizing the vector while attached could leave them
    // dangling.
    for (auto& alternative : *list)
        unit->addTUChangeListener(&alternative);
}

void DropAlternatives(CInternalTranslationUnit* unit) {
    if (!unit)
        return;
    memorylink::attribute* attr = unit->getUserAttr(kWordAlternativesAttr);
    if (!attr)
        return;
    if (AlternativesList* list = AlternativesOf(unit)) {
        for (auto& alternative : *list)
            unit->removeTUChangeListener(&alternative);
        delete list;
    }
    unit->deleteUserAttr(kWordAlternativesAttr);
    delete attr;
}

void ReleaseUnitAttributes(CInternalTranslationUnit* unit) {
    if (!unit)
        return;
    // The loop below deletes only attributes, so the list and its listeners must go first.
    DropAlternatives(unit);
    // Take every other attribute off before freeing it, so the unit never
    // holds a freed one while it still notifies its listeners.
    std::vector<memorylink::attribute*> rest;
    unit->startUserAttrWalk();
    while (memorylink::attribute* attr = unit->getAllUserAttrNext())
        rest.push_back(attr);
    for (memorylink::attribute* attr : rest) {
        unit->deleteUserAttr(attr->getName());
        delete attr;
    }
}

} // namespace lark
