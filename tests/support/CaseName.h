// Names parameterised test cases after the `name` field of their parameter.
#pragma once

#include <gtest/gtest.h>
#include <string>

struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};
