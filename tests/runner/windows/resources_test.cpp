/*
 * Reads back the icon group, the manifest and the version block linked into the running test
 * program, and compares them with what the program is meant to carry. The icon group and the
 * manifest are found through the module's resource functions, with a null module standing for the
 * executable itself. The version block is read through the executable's path, and its strings are
 * then looked up inside that one block. A missing resource comes back as an empty value, which the
 * tests turn into a failure.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
// Mirrors the bytes of the resource, so field order and packing matter. Packed to 2, an entry
// takes 14 bytes and the first one starts at offset 6; default alignment would make that 16 and 8,
// and the entries would be misread.
struct IconDirectoryEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
struct IconDirectory {
    WORD reserved;
    WORD type;
    WORD count;
    // Declared with one element, but count entries follow each other from here.
    IconDirectoryEntry entries[1];
};
#pragma pack(pop)

std::vector<BYTE> resourceBytes(LPCWSTR type, LPCWSTR name) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    // Copies the bytes out; the locked memory belongs to the module and needs no freeing.
    return {data, data + SizeofResource(nullptr, found)};
}

std::wstring versionString(const std::vector<BYTE>& block, const wchar_t* name) {
    // The folder name is the language and code page in hexadecimal, the same pair, 0x0409 and
    // 0x04E4, that the translation entry is checked for below.
    std::wstring path = L"\\StringFileInfo\\040904e4\\";
    path += name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    // The value points into the block and ends with a null, so it is copied before the block can
    // go away.
    return static_cast<const wchar_t*>(value);
}

std::vector<BYTE> ownVersionBlock() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    std::vector<BYTE> block(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, block.data())) {
        return {};
    }
    return block;
}

TEST(RunnerResources, TheIconGroupHoldsSevenTrueColourSizes) {
    // Type 14 is the icon group (RT_GROUP_ICON).
    const std::vector<BYTE> group = resourceBytes(MAKEINTRESOURCEW(14), MAKEINTRESOURCEW(101));
    ASSERT_GE(group.size(), sizeof(IconDirectory));
    const auto* directory = reinterpret_cast<const IconDirectory*>(group.data());
    ASSERT_EQ(directory->count, 7);
    std::vector<int> sizes;
    for (int i = 0; i < directory->count; ++i) {
        const IconDirectoryEntry& entry = directory->entries[i];
        // The width is a single byte and cannot hold 256, which is stored as 0.
        sizes.push_back(entry.width == 0 ? 256 : entry.width);
        EXPECT_EQ(entry.bitCount, 32) << "size " << sizes.back();
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
}

TEST(RunnerResources, TheManifestAsksForNoElevationPerMonitorDpiAndWindows10) {
    const std::vector<BYTE> bytes = resourceBytes(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    const std::string manifest(bytes.begin(), bytes.end());
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    EXPECT_NE(manifest.find(R"(uiAccess="false")"), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
    EXPECT_NE(manifest.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), std::string::npos);
}

TEST(RunnerResources, TheVersionBlockNamesTheProgramAndItsDataFolder) {
    const std::vector<BYTE> block = ownVersionBlock();
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(5, 4));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 0));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(5, 4));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    // Only the bits set in the mask are valid, so the others are left out of the comparison.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);

    EXPECT_EQ(versionString(block, L"FileVersion"), L"0.1.4+5");
    EXPECT_EQ(versionString(block, L"ProductVersion"), L"0.1.4+5");
    EXPECT_EQ(versionString(block, L"FileDescription"), L"Tandiq AI");
    EXPECT_EQ(versionString(block, L"InternalName"), L"velvane");
    EXPECT_EQ(versionString(block, L"ProductName"), L"velvane");
    EXPECT_EQ(versionString(block, L"OriginalFilename"), L"Tandiq.exe");
    EXPECT_EQ(versionString(block, L"CompanyName"), L"Tandiq");
    EXPECT_FALSE(versionString(block, L"LegalCopyright").empty());
}

}  // namespace
