#include <gtest/gtest.h>
int placeholderUntilWritten;
