/*
 * Checks how an unpacked installer is turned into a command and handed over. The first tests build
 * the program and its argument list for both installer kinds, then join them into a single Windows
 * command line with the quoting rules pinned case by case. The later ones use the handoff that
 * writes the command to a JSON file instead of running it, and on systems other than Windows the
 * real handoff, which must decline. Arguments stay raw in the list, and quoting happens only when
 * the line is joined.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "update/installer_command.h"
#include "update/installer_handoff.h"
#include "update_fixtures.h"

namespace sproutle::update {
namespace {

using namespace testing;

// A setup program is run directly, so the last parameter, the path of msiexec, plays no part.
// /ARGS has to be the final switch, because the game's own arguments follow it.
TEST(InstallerCommand, NsisSetupGetsPassiveUpdateRestartAndTheProgramsArguments) {
  InstallerCommand command = installerCommand(R"(C:\Users\Ann Lee\AppData\Local\Temp\sproutle-update-1\setup.exe)",
                                              InstallerKind::nsis,
                                              {"--data-dir", R"(D:\My Games\sprout "le")", "--size=560x900"}, "unused");
  EXPECT_EQ(command.program, R"(C:\Users\Ann Lee\AppData\Local\Temp\sproutle-update-1\setup.exe)");
  EXPECT_EQ(command.arguments, (std::vector<std::string>{"/P", "/UPDATE", "/R", "/ARGS", "--data-dir",
                                                         R"(D:\My Games\sprout "le")", "--size=560x900"}));
  // The path and the data folder contain spaces and are quoted, and the quotes inside the folder
  // name are escaped. The switches and the size need no quoting and stay bare.
  EXPECT_EQ(windowsCommandLine(command),
            R"("C:\Users\Ann Lee\AppData\Local\Temp\sproutle-update-1\setup.exe" /P /UPDATE /R /ARGS --data-dir )"
            R"("D:\My Games\sprout \"le\"" --size=560x900)");
}

// An .msi is not a program, so msiexec becomes the program and the package its /i argument. The
// game's own arguments are dropped, as "--ignored" shows.
TEST(InstallerCommand, WindowsInstallerPackageGoesThroughMsiexec) {
  InstallerCommand command = installerCommand(R"(C:\Temp\sproutle-update-2\Sproutle 0.2.5.msi)", InstallerKind::msi,
                                              {"--ignored"}, R"(C:\Windows\system32\msiexec.exe)");
  EXPECT_EQ(command.program, R"(C:\Windows\system32\msiexec.exe)");
  EXPECT_EQ(command.arguments, (std::vector<std::string>{"/i", R"(C:\Temp\sproutle-update-2\Sproutle 0.2.5.msi)",
                                                         "/passive", "/promptrestart"}));
  EXPECT_EQ(windowsCommandLine(command),
            R"(C:\Windows\system32\msiexec.exe /i "C:\Temp\sproutle-update-2\Sproutle 0.2.5.msi" /passive /promptrestart)");
}

TEST(InstallerCommand, ArgumentsAreQuotedAsWindowsProgramsReadThem) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  // An argument is quoted when it is empty or holds a space, tab or quote; otherwise it passes
  // unchanged. Inside quotes, backslashes are doubled only where a quote follows, be it a literal
  // or the closing one. So a\"b, with one backslash, gets three: two for the backslash itself and
  // one for the quote. An empty argument needs its pair of quotes or it would vanish from the
  // line.
  for (Case c : {
           Case{"plain", "plain"},
           Case{"", R"("")"},
           Case{"two words", R"("two words")"},
           Case{"tab\there", "\"tab\there\""},
           Case{R"(say "hi")", R"("say \"hi\"")"},
           Case{R"(C:\path\)", R"(C:\path\)"},                  // no quoting needed: backslashes stay
           Case{R"(C:\my path\)", R"("C:\my path\\")"},         // a trailing backslash before the closing quote
           Case{R"(a\"b)", R"("a\\\"b")"},                       // a backslash before a quote
           Case{R"(a\\b c)", R"("a\\b c")"},                     // backslashes not before a quote stay
           Case{"\"", R"("\"")"},
       }) {
    EXPECT_EQ(quoteWindowsArgument(c.argument), c.quoted) << c.argument;
  }
}

TEST(RecordedHandoff, WritesTheExactCommandAndTheInstallersHash) {
  fs::path folder = freshFolder("handoff");
  // Both the folder and the file name contain a space, so the recorded command line has to quote
  // the path.
  fs::path installerPath = folder / "setup dir" / "sproutle setup.exe";
  fs::create_directories(installerPath.parent_path());
  // Three known bytes suffice, since the recorder hashes the file and does not run it.
  writeFile(installerPath, "abc");
  RecordedInstallerHandoff handoff(folder.string());
  ASSERT_TRUE(handoff.canStartInstaller());
  UnpackedInstaller installer{installerPath.string(), InstallerKind::nsis, installerPath.parent_path().string(), ""};
  // start returns an empty string on success and a message otherwise.
  ASSERT_EQ(handoff.start(installer, {"--headless", "--data-dir", "/data/with \"quotes\" and spaces"}), "");

  nlohmann::json record = nlohmann::json::parse(readFile(folder / "handoff.json"));
  EXPECT_EQ(record["installer"], installerPath.string());
  EXPECT_EQ(record["kind"], "nsis");
  EXPECT_EQ(record["sha256"], "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");  // sha256("abc")
  EXPECT_EQ(record["program"], installerPath.string());
  // The list keeps the quotes of the data folder as they were given. Only commandLine below
  // carries the escaped form.
  EXPECT_EQ(record["arguments"], nlohmann::json({"/P", "/UPDATE", "/R", "/ARGS", "--headless", "--data-dir",
                                                 "/data/with \"quotes\" and spaces"}));
  EXPECT_EQ(record["commandLine"], "\"" + installerPath.string() +
                                       "\" /P /UPDATE /R /ARGS --headless --data-dir \"/data/with \\\"quotes\\\" and spaces\"");
  // Once start has returned, the record stands under its final name and no partial file is left
  // beside it.
  EXPECT_FALSE(fs::exists(folder / "handoff.json.partial"));
}

TEST(RecordedHandoff, AnUnreadableInstallerIsNotRecorded) {
  fs::path folder = freshFolder("handoff-missing");
  RecordedInstallerHandoff handoff(folder.string());
  UnpackedInstaller installer{(folder / "gone.exe").string(), InstallerKind::nsis, folder.string(), ""};
  // The installer was never created, so it cannot be hashed. That must give an error and no record
  // at all, rather than a record without a hash.
  EXPECT_NE(handoff.start(installer, {}), "");
  EXPECT_FALSE(fs::exists(folder / "handoff.json"));
}

#ifndef _WIN32
// Built only where the system is not Windows. A caller can ask beforehand and show the reason,
// without having to try a start that must fail.
TEST(SystemHandoff, ThisSystemCannotStartAWindowsSetupProgramAndSaysWhy) {
  std::unique_ptr<InstallerHandoff> handoff = systemInstallerHandoff();
  EXPECT_FALSE(handoff->canStartInstaller());
  EXPECT_NE(handoff->whyNot(), "");
}
#endif

}  // namespace
}  // namespace sproutle::update
