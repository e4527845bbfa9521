#pragma once

#include <unknwn.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loopcatch::testing {

// The order in which fake COM objects lost their last reference.
using ReleaseLog = std::shared_ptr<std::vector<std::string>>;

// IUnknown for a fake the test owns: references are counted (never below
// zero for a balanced caller) and the final release is logged, not deleted.
template <class Interface>
class FakeUnknown : public Interface {
public:
    FakeUnknown(std::string name, ReleaseLog log) : name_(std::move(name)), log_(std::move(log)) {}
    virtual ~FakeUnknown() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == __uuidof(IUnknown) || id == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            log_->push_back(name_);
        }
        return left;
    }

    // A new reference for an out-parameter.
    Interface* handOut() {
        AddRef();
        return this;
    }
    long references() const { return references_; }

private:
    std::string name_;
    ReleaseLog log_;
    long references_ = 0;
};

}  // namespace loopcatch::testing
