// Every item of the golden corpus opened by the headless runner: the
// screen as opened, and 100 000 points later, pixel for pixel what the
// build that made the corpus drew.
#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "golden/golden_corpus.h"
#include "support/file_helpers.h"

namespace {

const std::vector<golden::Item>& Corpus() {
  static const std::vector<golden::Item> items = golden::ReadCorpus(IFSDRAW_GOLDEN);
  return items;
}

// Sessions of behaviour revision 2 that edit the drawing, made by the
// build that first had those edits.
const std::vector<golden::Item>& Revision2Corpus() {
  static const std::vector<golden::Item> items = golden::ReadCorpus(IFSDRAW_GOLDEN "/revision-2");
  return items;
}

// Sessions of behaviour revision 3 (weights, files of sets, edits undone),
// made by the release build of that revision.
const std::vector<golden::Item>& Revision3Corpus() {
  static const std::vector<golden::Item> items = golden::ReadCorpus(IFSDRAW_GOLDEN "/revision-3");
  return items;
}

// The hash of a PNG file's 640x432 RGB pixels; "" with `problem` set when
// it cannot be read as such.
std::string HashOfPng(const std::string& path, std::string* problem) {
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(stbi_load(path.c_str(), &width, &height, &channels, 3),
                                                      stbi_image_free);
  if (!rgb || width != 640 || height != 432) {
    *problem = path + " is not a 640x432 picture";
    return "";
  }
  return golden::ScreenHash(rgb.get(), static_cast<size_t>(width) * height * 3);
}

class GoldenCorpus : public ::testing::TestWithParam<golden::Item> {
 protected:
  // The screen's hash after `--replay` of the item with `more` arguments.
  std::string Replayed(const std::string& more) {
    const std::string png = ::testing::TempDir() + "golden-" + std::to_string(getpid()) + ".png";
    const int status = RunHeadlessCli("--replay '" + GetParam().source + "' " + more + " --png " + png);
    EXPECT_EQ(status, 0) << "--replay " << GetParam().source << " " << more;
    std::string problem;
    const std::string hash = HashOfPng(png, &problem);
    EXPECT_EQ(problem, "");
    std::remove(png.c_str());
    return hash;
  }
};

TEST_P(GoldenCorpus, OpensAsItDidAndDrawsOnAsItDid) {
  const golden::Item& item = GetParam();
  if (item.kind != "link") {
    // The file itself is as it was made: a picture shows its own moment.
    std::string problem;
    const std::string own = HashOfPng(item.source, &problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(own, item.opened) << item.source << " is not the file the corpus was made with";
  }
  EXPECT_EQ(Replayed(""), item.opened) << "as opened";
  EXPECT_EQ(Replayed("--points 100000"), item.more) << "100 000 points later";
}

std::string ItemName(const ::testing::TestParamInfo<golden::Item>& info) {
  std::string name = info.param.session + "_" + info.param.kind;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Items, GoldenCorpus, ::testing::ValuesIn(Corpus()), ItemName);
INSTANTIATE_TEST_SUITE_P(Revision2, GoldenCorpus, ::testing::ValuesIn(Revision2Corpus()), ItemName);
INSTANTIATE_TEST_SUITE_P(Revision3, GoldenCorpus, ::testing::ValuesIn(Revision3Corpus()), ItemName);

TEST(GoldenCorpusTable, IsRead) {
  // A corpus that cannot be read would make no cases at all, and pass.
  const std::pair<const char*, const std::vector<golden::Item>*> corpora[] = {
      {"the corpus", &Corpus()}, {"revision-2", &Revision2Corpus()}, {"revision-3", &Revision3Corpus()}};
  for (const auto& [name, corpus] : corpora) {
    for (const char* kind : {"picture", "keys", "link"}) {
      bool found = false;
      for (const golden::Item& item : *corpus) found = found || item.kind == kind;
      EXPECT_TRUE(found) << "no " << kind << " in " << name;
    }
  }
}

}  // namespace
