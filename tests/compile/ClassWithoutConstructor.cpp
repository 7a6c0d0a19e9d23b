// A class that is not abstract but has no constructor the class builder can
// call: building its class must not compile, and the test that builds this
// file looks for the builder's message. With KOMA_GIVE_CONSTRUCTOR the class
// gets T() and the file compiles, which shows that nothing else stops it.
#include "ClassBuilder.h"

namespace {

class TNoWayToCreate : public TPersistent {
public:
#ifdef KOMA_GIVE_CONSTRUCTOR
    TNoWayToCreate() = default;
#endif
    explicit TNoWayToCreate(int size) : size_(size) {}

    static const TClass& StaticClass() {
        static const TClass noWayClass =
            TClassBuilder<TNoWayToCreate>("TNoWayToCreate", TPersistent::StaticClass()).Build();
        return noWayClass;
    }
    const TClass& ClassType() const override {
        return StaticClass();
    }
    int Size() const {
        return size_;
    }

private:
    int size_ = 0;
};

} // namespace

// Uses the class, so that its builder is instantiated.
const TClass& noWayToCreateClass() {
    return TNoWayToCreate::StaticClass();
}
