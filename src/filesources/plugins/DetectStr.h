// Detect strings: the small boolean expressions over a file's extension, size and first bytes that
// decide whether a content or lister plug-in is offered a file at all, such as
// (EXT="JPG") | (EXT="JPEG") or EXT="ZIP" & [0]=80 & [1]=75. The text is rewritten into tokens,
// put into postfix order once, and evaluated for one file at a time; the file's first 8192 bytes are
// read at most once a test, and only when a term needs them. A malformed expression never raises: its
// terms are just false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foundation
{
class TMask;
}

namespace filesources
{

class TFile;

constexpr int32_t kDetectHeadSize = 8192;

class TParserControl
{
public:
    // Reads up to `size` bytes of the start of the file into `buffer`; the count read, or -1 when the
    // file can't be opened or read.
    using THeadReader = std::function<int32_t(const std::string& fullPath, uint8_t* buffer, int32_t size)>;

    // The default reader opens the file read-only and lets others read and write it meanwhile.
    TParserControl();

    // Converts the text when it differs from the one set before.
    void SetDetectStr(std::string_view text);
    const std::string& DetectStr() const noexcept { return m_detectStr; }

    // The expression's result for the file; an empty expression matches every file. Not thread-safe.
    bool TestFile(const TFile& file);
#ifdef _WIN32
    // Of the file at an existing path; raises the local file source's EFileNotFound for a missing one.
    bool TestFileName(const std::string& fileName);
#endif

    // The value of the word FORCE, set by the lister module before each test.
    bool IsForce() const noexcept
    {
        return m_isForce;
    }
    void SetIsForce(bool force) noexcept
    {
        m_isForce = force;
    }

    // Tests and fuzzers read from memory instead of the disk.
    void SetHeadReader(THeadReader reader)
    {
        m_headReader = std::move(reader);
    }

private:
    enum class TokenKind : int32_t
    {
        Empty = 0,
        Operator = 1,
        Open = 2,
        Close = 3,
        Operand = 4,
    };
    struct Token
    {
        TokenKind kind = TokenKind::Empty;
        int32_t code = 0;    // of an operator
        std::string operand; // of an operand: at most 255 bytes
        // What the terms ask of an operand, worked out once when the text is converted.
        std::string keyword;    // upper case
        int8_t boolean = -1;    // 1 for "true", 0 for "false"
        bool isForce = false;   // FORCE takes the flag at test time
        bool isQuoted = false;  // at least one character between double quotes
        bool isInt32 = false;   // a byte value
        bool isInt64 = false;   // a size limit
        int32_t int32Value = 0; // the byte value, or the number of a "[n]" keyword
        int64_t int64Value = 0;
        // The operand as a mask, made when an EXT term first needs it.
        mutable std::shared_ptr<const foundation::TMask> mask;
    };
    // An entry of the evaluation stack: an operand, or a result (no token).
    struct Value
    {
        const Token* token = nullptr;
        int8_t boolean = -1;
    };

    static void Analyse(Token& token);
    bool Evaluate(const TFile& file);
    void Tokenize();
    void ConvertToPostfix();
    bool EvaluateTerm(const Value& x, const Value& y, int32_t code, const TFile& file);
    // False when the file head holds no bytes (it could not be read).
    bool EnsureFileHead(const TFile& file);

    std::vector<uint8_t> m_fileHead;
    bool m_isForce = false;
    int32_t m_headLength = 0;
    bool m_headRead = false;
    std::string m_detectStr;
    std::string m_workingText;
    std::vector<Token> m_tokens;
    std::vector<Token> m_postfix;
    std::vector<Token> m_stack;
    std::vector<Value> m_values;
    // The file's extension as EXT compares it, made at most once a test.
    std::string m_quotedExtension;
    bool m_extensionReady = false;
    THeadReader m_headReader;
    // Of an expression whose terms look at the extension alone (no FORCE, SIZE, FIND or bytes): the
    // results by extension as the file gives it.
    static constexpr size_t kMaxExtensionResults = 256;
    bool m_byExtensionAlone = false;
    std::unordered_map<std::string, bool> m_extensionResults;
};

// The default head reader of the build: the file opened read-only, others allowed to read and write.
int32_t ReadDetectFileHead(const std::string& fullPath, uint8_t* buffer, int32_t size);

} // namespace filesources
