#pragma once

#include <string>

namespace bilvor {

// Progress of long work. Implementations may process window events in Step so that the window
// stays responsive; they must keep the rest of the program from running commands meanwhile.
class TProgress {
public:
    virtual ~TProgress() = default;
    virtual void Start(const std::string& title, const std::string& text, int maximum) = 0;
    virtual void SetText(int line, const std::string& text) = 0;
    virtual void Step(int position) = 0;
    virtual bool Cancelled() const = 0;
    virtual void Finish() = 0;
};

class TNullProgress : public TProgress {
public:
    void Start(const std::string&, const std::string&, int) override {}
    void SetText(int, const std::string&) override {}
    void Step(int) override {}
    bool Cancelled() const override { return false; }
    void Finish() override {}
};

} // namespace bilvor
