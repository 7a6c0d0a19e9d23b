/*
 * Gives every stored object its class questions and its defaults; the answers go through the
 * virtual ClassType, so they describe the object's actual class.
 */
#include "Persistent.h"

#include "Class.h"
#include "Exception.h"

const TClass& TPersistent::StaticClass() {
    static const TClass persistentClass("TPersistent", nullptr, nullptr);
    return persistentClass;
}

const std::string& TPersistent::ClassName() const {
    return ClassType().ClassName();
}

bool TPersistent::InheritsFrom(const TClass& other) const {
    return ClassType().InheritsFrom(other);
}

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// Empty, because the base stores no values of its own.
void TPersistent::DefineProperties(TFiler&) {}
