#include "app/folder_preview_registration.hpp"

#include <gtest/gtest.h>

#include "platform/file_io.hpp"

namespace tavorin {
namespace {

namespace fs = std::filesystem;
using Status = QuickLookExtensionStatus;

class FolderPreviewRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavorin-registration-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home = pattern;
    previewer = home / "it's here" / "quillon";
    writeFileAtomically(previewer, "#!/bin/sh\n");
    fs::create_directories(home / "bin");
  }
  void TearDown() override { fs::remove_all(home); }

  void install(const std::string& program) { writeFileAtomically(home / "bin" / program, ""); }
  FolderPreviewRegistration registration() const {
    return FolderPreviewRegistration({home / "data", home / "config", {home / "bin"}}, previewer);
  }
  Status statusOf(FileManager fileManager) const {
    for (const auto& each : registration().fileManagers()) {
      if (each.fileManager == fileManager) return each.status;
    }
    return Status::unknown;
  }

  fs::path home;
  fs::path previewer;
};

TEST_F(FolderPreviewRegistrationTest, RegistersWithEveryFileManagerFoundAndRemovesItAgain) {
  const auto subject = registration();
  EXPECT_EQ(subject.current(), Status::notRegistered) << "no file manager installed";
  for (const char* program : {"nemo", "thunar", "caja", "nautilus"})
    install(program);
  EXPECT_EQ(subject.current(), Status::disabled);

  ASSERT_EQ(subject.setEnabled(true), std::nullopt);
  EXPECT_EQ(subject.current(), Status::enabled);
  for (auto fileManager : {FileManager::nemo, FileManager::thunar, FileManager::caja,
                           FileManager::pcmanfm, FileManager::nautilus}) {
    EXPECT_EQ(statusOf(fileManager), Status::enabled) << static_cast<int>(fileManager);
  }

  // Each file starts the previewer, quoted for the reader of that file.
  const std::string service = readFile(subject.nemoServiceFile()).value_or("");
  EXPECT_NE(service.find("Name=org.nemo.Preview\n"), std::string::npos) << service;
  EXPECT_NE(service.find("Exec='" + home.string() + "/it'\\''s here/quillon' --service\n"),
            std::string::npos)
      << service;
  const std::string action = readFile(subject.fileManagerActionFile()).value_or("");
  EXPECT_NE(action.find("MimeTypes=inode/directory;"), std::string::npos);
  EXPECT_NE(action.find("Exec=\"" + previewer.string() + "\" %f\n"), std::string::npos) << action;
  EXPECT_TRUE((fs::status(subject.nautilusScript()).permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  // Nothing anywhere offers the previewer as an application for folders.
  EXPECT_FALSE(fs::exists(home / "data" / "applications"));

  ASSERT_EQ(subject.setEnabled(false), std::nullopt);
  EXPECT_EQ(subject.current(), Status::disabled);
  for (const fs::path& file :
       {subject.nemoServiceFile(), subject.fileManagerActionFile(), subject.nautilusScript()}) {
    EXPECT_FALSE(fs::exists(file)) << file;
  }

  fs::remove(previewer);
  EXPECT_EQ(subject.current(), Status::notRegistered);
}

TEST_F(FolderPreviewRegistrationTest, LeavesTheUsersOwnFilesAsTheyWere) {
  install("thunar");
  install("nemo");
  const std::string actions =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<actions>\n"
      "<action>\n"
      "\t<icon>utilities-terminal</icon>\n"
      "\t<name>Open Terminal Here</name>\n"
      "\t<unique-id>1680000000000000-1</unique-id>\n"
      "\t<command>exo-open --working-directory %f --launch TerminalEmulator</command>\n"
      "\t<directories/>\n"
      "</action>\n"
      "</actions>\n";
  const std::string accels =
      "; thunar GtkAccelMap rc-file         -*- scheme -*-\n"
      "(gtk_accel_path \"<Actions>/ThunarActions/uca-action-1680000000000000-1\" \"F4\")\n"
      "; (gtk_accel_path \"<Actions>/ThunarWindow/reload\" \"<Primary>r\")\n";
  const auto subject = registration();
  writeFileAtomically(subject.thunarActionsFile(), actions);
  writeFileAtomically(subject.thunarAccelsFile(), accels);
  // Someone else's Nemo previewer in the user's services folder is theirs.
  const std::string foreignService = "[D-BUS Service]\nName=org.nemo.Preview\nExec=/opt/x\n";
  writeFileAtomically(subject.nemoServiceFile(), foreignService);

  const auto error = subject.setEnabled(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("another program"), std::string::npos) << *error;
  EXPECT_EQ(statusOf(FileManager::thunar), Status::enabled);
  EXPECT_EQ(statusOf(FileManager::nemo), Status::disabled);
  const std::string merged = readFile(subject.thunarActionsFile()).value_or("");
  EXPECT_NE(merged.find("Open Terminal Here"), std::string::npos);
  EXPECT_NE(merged.find("<unique-id>tavorin-folder-preview</unique-id>"), std::string::npos);
  EXPECT_NE(merged.find("%f</command>"), std::string::npos);
  EXPECT_NE(readFile(subject.thunarAccelsFile())
                .value_or("")
                .find("uca-action-tavorin-folder-preview\" \"space\")"),
            std::string::npos);
  // Switched on twice: still one action.
  ASSERT_EQ(withThunarAction(merged, true, "x %f").value_or("").find("tavorin-folder-preview"),
            withThunarAction(merged, true, "x %f").value_or("").rfind("tavorin-folder-preview"));

  subject.setEnabled(false);
  EXPECT_EQ(readFile(subject.thunarActionsFile()), actions);
  EXPECT_EQ(readFile(subject.thunarAccelsFile()), accels);
  EXPECT_EQ(readFile(subject.nemoServiceFile()), foreignService);

  // A file that is not the list of actions Thunar writes is not touched.
  writeFileAtomically(subject.thunarActionsFile(), "<actions>\n<action>\n");
  EXPECT_TRUE(subject.setEnabled(true).has_value());
  EXPECT_EQ(readFile(subject.thunarActionsFile()), "<actions>\n<action>\n");
}

TEST_F(FolderPreviewRegistrationTest, SwitchesOneFileManagerAndTakesNautilusSpaceOnlyWhenAsked) {
  install("nemo");
  install("nautilus");
  const auto subject = registration();
  auto nautilus = [&] {
    for (const auto& each : subject.fileManagers()) {
      if (each.fileManager == FileManager::nautilus) return each;
    }
    return FileManagerStatus{};
  };
  // Space stays Nautilus' own until the user hands it over, and only Nautilus offers it.
  ASSERT_EQ(subject.setEnabled(true), std::nullopt);
  EXPECT_EQ(nautilus().takesSpace, false);
  EXPECT_FALSE(fs::exists(subject.nautilusPreviewerServiceFile()));
  for (const auto& each : subject.fileManagers()) {
    EXPECT_EQ(each.takesSpace.has_value(), each.fileManager == FileManager::nautilus) << each.name;
  }

  ASSERT_EQ(subject.setTakesNautilusSpace(true), std::nullopt);
  EXPECT_EQ(nautilus().takesSpace, true);
  const std::string service = readFile(subject.nautilusPreviewerServiceFile()).value_or("");
  EXPECT_NE(service.find("Name=org.gnome.NautilusPreviewer\n"), std::string::npos) << service;
  EXPECT_NE(service.find("/quillon' --service\n"), std::string::npos) << service;

  // One file manager off leaves the others on; Nautilus off gives its Space back.
  ASSERT_EQ(subject.setEnabled(FileManager::nemo, false), std::nullopt);
  EXPECT_EQ(statusOf(FileManager::nemo), Status::disabled);
  EXPECT_EQ(statusOf(FileManager::nautilus), Status::enabled);
  EXPECT_EQ(subject.current(), Status::enabled);
  ASSERT_EQ(subject.setEnabled(FileManager::nautilus, false), std::nullopt);
  EXPECT_EQ(statusOf(FileManager::nautilus), Status::disabled);
  EXPECT_FALSE(fs::exists(subject.nautilusPreviewerServiceFile()));
  EXPECT_EQ(subject.current(), Status::disabled);

  // Space cannot be handed to a previewer Nautilus does not know, and a previewer service the
  // user installed under that name is theirs.
  EXPECT_TRUE(subject.setTakesNautilusSpace(true).has_value());
  EXPECT_FALSE(fs::exists(subject.nautilusPreviewerServiceFile()));
  ASSERT_EQ(subject.setEnabled(FileManager::nautilus, true), std::nullopt);
  const std::string theirs = "[D-BUS Service]\nName=org.gnome.NautilusPreviewer\nExec=/opt/y\n";
  writeFileAtomically(subject.nautilusPreviewerServiceFile(), theirs);
  EXPECT_EQ(nautilus().takesSpace, false);
  EXPECT_TRUE(subject.setTakesNautilusSpace(true).has_value());
  ASSERT_EQ(subject.setEnabled(false), std::nullopt);
  EXPECT_EQ(readFile(subject.nautilusPreviewerServiceFile()), theirs);
}

TEST_F(FolderPreviewRegistrationTest, RefusesAPreviewerPathThatCannotBeWrittenAndDropsTheOldEntry) {
  install("caja");
  previewer = home / "two\nlines" / "quillon";
  writeFileAtomically(previewer, "");
  const auto subject = registration();
  const auto error = subject.setEnabled(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("control character"), std::string::npos);
  EXPECT_FALSE(fs::exists(subject.fileManagerActionFile()));
  EXPECT_EQ(shellQuote("/a\tb"), std::nullopt);

  // Earlier versions offered the previewer as an application for every folder.
  const fs::path earlier =
      home / "data" / "applications" / "org.tavorin.Tavorin.FolderPreview.desktop";
  writeFileAtomically(earlier, "[Desktop Entry]\nName=Quillon\nMimeType=inode/directory;\n");
  subject.removeEarlierEntry();
  EXPECT_FALSE(fs::exists(earlier));
}

}  // namespace
}  // namespace tavorin
