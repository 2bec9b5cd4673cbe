// ULTIMA.DAT as the writer leaves it: the texts and their blanks, an earlier
// file replaced, and nothing written where a directory is in the way.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "text/file.hpp"
#include "support/files.hpp"
#include "support/real_literal.hpp"

namespace {

struct SaveCase {
    const char* name;
    std::vector<Complex> coef; // highest power first
    std::string want;
};

TEST(PolySave, FileBytes)
{
    // One blank follows each coefficient, the last included, and no line end is written. With 4 as
    // the last argument 2.5 becomes "2.5000", while whole parts stay without decimals and a unit
    // imaginary part is written as "-i".
    const SaveCase cases[] = {
        {"degree 2",
         {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
         "1 -3+2i 2.5000 "},
        {"degree 0", {Complex{0_r, -1_r}}, "-i "},
    };
    for (const SaveCase& c : cases) {
        std::string dir = make_temp_dir("raiz-text");
        std::string path = dir + "/ULTIMA.DAT";
        // Rows list the highest power first, as the file does, but Polynomial wants the constant
        // term at index 0, so the copy is reversed: 2.5, -3+2i, 1. The degree is one less than the
        // count.
        std::vector<Complex> coef(c.coef.rbegin(), c.coef.rend());
        Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
        EXPECT_TRUE(poly_save(path.c_str(), p, 4)) << c.name;
        EXPECT_EQ(read_file(path), c.want) << c.name;
        remove_tree(dir);
    }
}

TEST(PolySave, ReplacesAnExistingFile)
{
    std::string dir = make_temp_dir("raiz-text");
    std::string path = dir + "/ULTIMA.DAT";
    FILE* old = fopen(path.c_str(), "w");
    ASSERT_NE(old, nullptr);
    // Longer than the new text on purpose: overwriting without truncating would leave a tail after
    // "-i ".
    fputs("an older and much longer content\n", old);
    fclose(old);

    Complex coef[] = {Complex{0_r, -1_r}};
    EXPECT_TRUE(poly_save(path.c_str(), {0, coef}, 4));
    EXPECT_EQ(read_file(path), "-i ");
    remove_tree(dir);
}

TEST(PolySave, DirectoryInTheWayReturnsZeroAndWritesNothing)
{
    std::string dir = make_temp_dir("raiz-text");
    std::string path = dir + "/ULTIMA.DAT";
    // A directory under the file's name cannot be opened for writing, even by root, which removing
    // permissions would not ensure.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);

    Complex coef[] = {Complex{2.5_r, 0_r}, Complex{-3_r, 2_r}, Complex{1_r, 0_r}};
    // Only the save runs under capture, showing that failure is told by the return value alone.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool result = poly_save(path.c_str(), {2, coef}, 4);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(result);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // rmdir succeeds only on an empty directory, so anything left inside is caught here.
    EXPECT_EQ(rmdir(path.c_str()), 0) << "the directory in the way must stay empty";
    remove_tree(dir);
}

} // namespace
