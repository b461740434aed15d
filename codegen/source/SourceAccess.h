// SourceAccess: the one lexer. It reads source text line by line, hands out tokens, and keeps
// every character read in a pass-through buffer that the caller flushes to the output or drops,
// piece by piece; that is how the writers rewrite a managed file around the developer's code.
// The whole text is held once: lines and the pass-through buffer are ranges of it, not copies.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class Token;
class TokenArray;

// Java reads Unicode escapes before anything else ("\u002a" is a "*", "\u000a" a line end). The
// character that text spells at i (-1 past its end) and, in *length, how many characters spell
// it: 1 for a plain character, 6 or more for an escape. A backslash after an odd number of
// backslashes starts no escape.
int JavaCharAt(const std::string& text, std::size_t i, std::size_t* length);
// Where the comment that starts at i ends: after its closing star and slash, or at the line end
// of a line comment (after it when it is spelled as an escape; escapes read as Java reads them). npos when no comment
// starts at i or a block comment is not closed.
std::size_t JavaCommentEnd(const std::string& text, std::size_t i);

class SourceAccess {
public:
  // Called with the new line number each time a line is read (the import's progress).
  using LineCallback = std::function<void(int line)>;

  // Any of the three may be null. The input is read whole here; the output belongs to the caller
  // and must outlive this.
  SourceAccess(std::istream* input, std::ostream* output, LineCallback lineCallback = {});
  virtual ~SourceAccess();
  SourceAccess(const SourceAccess&) = delete;
  SourceAccess& operator=(const SourceAccess&) = delete;

  // A lexer over source text held in memory (taken as is, no line-end conversion).
  static std::unique_ptr<SourceAccess> FromText(std::string text, std::ostream* output, LineCallback lineCallback = {});
  // A lexer over a file read in text mode (CR LF becomes LF). A file that does not exist gives a
  // lexer without input (NoInput() is true); a file that exists but cannot be read gives null and
  // the reason in *error, so that a writer never mistakes it for a missing file.
  static std::unique_ptr<SourceAccess> FromFile(const std::string& path, std::ostream* output,
                                                LineCallback lineCallback = {}, std::string* error = nullptr);

  // The next character (0 to 255), or -1 at end of input; it is also kept in the buffer.
  virtual int GetChar();
  // Reads the next physical line, whatever its length; false at end of input.
  virtual bool ReadLine();
  // The current line number and the current line's text.
  virtual void GetPosition(int& line, const char*& lineText) const;
  // The next token, or null at end of input.
  virtual std::unique_ptr<Token> NextToken();
  // Reads a numeric literal in the given base; limit 0 reads any number of characters.
  virtual std::unique_ptr<Token> ReadNumber(int base, int limit);
  // Copies the rest of the input to the output.
  virtual void CopyRest();
  // Reads until the pattern's tokens follow one another: 0 found (the matched text and the blanks
  // and comments before it stay in the buffer), 1 at end of input. Text skipped is flushed.
  virtual int SkipToTokens(TokenArray& pattern);
  // As SkipToTokens with the section marker of that name; null copies the rest and returns 0.
  virtual int SkipToMarker(const char* name);
  // Flushes text up to the next section marker and pushes that marker back.
  virtual void SkipToNextMarker();
  // Set a new output (null drops flushed text); returns the previous one.
  virtual std::ostream* SetOutput(std::ostream* output);
  // Writes the token's source form; "(" and "[" take no blank after them, ",", ")" and "]" none
  // before them, every other token one blank before it.
  virtual void WriteToken(std::ostream& out, const Token* token);

  // Writes the text not yet flushed: up to the mark (before the blanks and comments of the last
  // token read) or, with all, everything read.
  void Flush(bool all);
  // Drops the same text without writing it.
  void Discard(bool all);
  // Gives the last character read back, to be read again.
  void UngetChar();
  // The text Flush(all) would write, returned instead of written.
  std::string TakePendingText(bool all);
  void SetIgnoreMarkers(bool ignore) { ignoreMarkers_ = ignore ? 1 : 0; }
  void SetPreprocessorMode(bool enabled, int depth);

  // Set when constructed without input: the writers learn from it that there was no old file.
  bool NoInput() const { return noInput_ != 0; }
  int GetLineNumber() const { return lineNumber_; }
  std::ostream* GetOutput() const { return output_; }
  // Where the last token read starts and where reading stands, as offsets into the text read
  // since the last Flush(true) or Discard(true) (a lexer over a text that is never flushed gives
  // offsets into that text).
  size_t LastTokenStart() const { return tokenStart_; }
  size_t ReadCount() const { return FifoSize(); }
  // Characters read and neither flushed nor discarded.
  size_t PendingSize() const { return FifoSize() > readPos_ ? FifoSize() - readPos_ : 0; }

private:
  // GetChar as the lexer itself reads, without a virtual call for each character.
  int NextChar() {
    if (pos_ < lineEnd_) return static_cast<unsigned char>(text_[pos_++]);
    return NextCharOnNextLine();
  }
  int NextCharOnNextLine();
  // The pass-through buffer is the text from fifoBase_ to the reading position (empty while a
  // character given back after a flush is read again).
  size_t FifoSize() const { return pos_ > fifoBase_ ? pos_ - fifoBase_ : 0; }
  const char* FifoData() const { return text_.data() + fifoBase_; }
  // Skips, within the current line, what the comment state passes over without a decision.
  void SkipQuietChars();
  std::unique_ptr<Token> ReadWordOrIdentifier();
  void PushBack(std::unique_ptr<Token> token);
  void SkipRestOfLine(bool continuedByBackslash);
  std::unique_ptr<Token> ReadIdentifier();
  std::unique_ptr<Token> ReadStringLiteral();
  // A text block: """, a line end, text, """; one token whatever quotes it holds.
  std::unique_ptr<Token> ReadTextBlock();
  std::unique_ptr<Token> ReadCharLiteral();
  int MatchWord() const;
  void CompactFifo();

  int commentState_ = 0;  // 0 code, 1 line comment, 2 block comment
  int preprocessor_ = 0;
  int conditionalDepth_ = 0;
  LineCallback lineCallback_;
  // The whole input; pos_ is where reading stands in it, the current line (with its line end) is
  // lineStart_ to lineEnd_, whatever its length.
  std::string text_;
  size_t pos_ = 0;
  size_t lineStart_ = 0;
  size_t lineEnd_ = 0;
  mutable std::string positionLine_;  // the current line as GetPosition hands it out
  // The pass-through buffer: text from fifoBase_ on. Its offsets (mark, token start, what was
  // flushed) count from fifoBase_, which moves up when flushed text is dropped from the front now
  // and then, so that offsets stay those of the text since the last Flush(true).
  size_t fifoBase_ = 0;
  size_t mark_ = 0;
  size_t tokenStart_ = 0;
  size_t readPos_ = 0;
  std::ostream* output_;
  std::unique_ptr<Token> pushedBack_;
  int noInput_;
  int endOfInput_ = 0;
  int noBlank_ = 1;
  int lineNumber_ = 0;
  int ignoreMarkers_ = 0;
  bool conditionalSkipRunning_ = false;
};
