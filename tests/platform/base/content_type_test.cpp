// The desktop's content types: programs and scripts by name or by bytes, while plain text, data
// and documents stay openable.

#include "platform/base/content_type.h"

#include <gtest/gtest.h>

#include <string>

TEST(ContentType, ProgramsAndScriptsButNotPlainText)
{
    const struct {
        const char* name;
        std::string bytes;
        bool runnable;
    } cases[] = {
        {"notes.txt", "some notes", false},
        {"data.csv", "a,b\n1,2\n", false},
        {"page.html", "<html></html>", false},
        {"report.pdf", "%PDF-1.4\n", false},
        {"", "plain words", false},
        {"tool.lua", "print(1)\n", true},
        {"prog.awk", "BEGIN { print }\n", true},
        {"run.sh", "echo hi\n", true},
        {"notes.txt", "#!/bin/sh\necho hi\n", true}, // the bytes say script whatever the name says
        {"", "#!/usr/bin/perl\nprint 1;\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            vistrel::ContentCanBeExecutable(c.name, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.runnable)
            << c.name << ": " << c.bytes;
    EXPECT_FALSE(vistrel::ContentCanBeExecutable("", nullptr, 0));
}
