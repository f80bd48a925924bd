#pragma once
// Panel classes of the test registry: each counts its set-ups and opens and keeps the arguments
// of its last open.
#include "framework/UIBase.h"

namespace Qel::test {

class CountingPanel : public UIBase {
public:
    void Init() override {
        ++inits;
        UIBase::Init();
    }
    void OnOpen(const UIArgs& obj) override {
        lastArgs = obj;
        UIBase::OnOpen(obj);
    }
    void OnOpen() override { ++opens; }
    // The first argument of the last open as an int, or -1.
    int FirstInt() const {
        const int* v = lastArgs.empty() ? nullptr : lastArgs[0].As<int>();
        return v ? *v : -1;
    }
    int inits = 0, opens = 0;
    UIArgs lastArgs;
};

class FirstPanel : public CountingPanel {};
class SecondPanel : public CountingPanel {};
class TopPanel : public CountingPanel {};
class TestPopup : public CountingPanel {};
// A class without a registry row.
class Unlisted : public CountingPanel {};
// A row whose template carries FirstPanel.
class WrongClass : public CountingPanel {};

}  // namespace Qel::test
