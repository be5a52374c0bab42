#pragma once

#include <gtest/gtest.h>

#include <string>

#include "skin/diagnostics.h"
#include "skin/elements.h"
#include "skin/image_limits.h"
#include "skin_test_support.h"

namespace ostrel::skin_tests {

// A skin folder with one small image, where the test builds single elements
// from attributes chosen to hurt and reads what they printed.
class HostileSkinTest : public ::testing::Test {
protected:
    HostileSkinTest() { program.writeSkinPng("s/a.png", 4, 2); }

    std::string dir() const { return program.skinPath("s"); }

    template <class Element>
    Element construct(const skin::Attributes& attributes, std::string& printed,
                      skin::ImageBudget* budget = nullptr) {
        RecordingSink recording;
        const skin::DiagnosticSink sink = recording.sink();
        skin::ImageBudget unlimited;
        Element element(attributes, dir(), budget ? *budget : unlimited,
                        skin::ElementReport(sink, "skin.xml", 1, "element"));
        printed = recording.printed();
        return element;
    }

    testing::ProgramDir program;
};

}  // namespace ostrel::skin_tests
