package corpus;

public class StringsTricky {
  String braces = "{ not a block }";
  String comment = "// not a comment /* nor this */";
  char brace = '}';
  char slash = '/';
  String backslash = "\\";

  String f() {
    String s = "}";
    return s + "{" + '{' + "\"}\"";
  }
}
