/*
 * Two clocks: the system one reads the local date on every call, while the fixed one returns Date,
 * which tests may change between calls.
 */
#pragma once

#include "editor/base/PolishFormat.h"

namespace bilvor {

// Today's date; fixed in tests.
class TClock {
public:
    virtual ~TClock() = default;
    virtual TDate Today() const = 0;
};

class TSystemClock : public TClock {
public:
    TDate Today() const override;
};

class TFixedClock : public TClock {
public:
    explicit TFixedClock(TDate date) : Date(date) {}
    TDate Today() const override { return Date; }
    TDate Date;
};

} // namespace bilvor
