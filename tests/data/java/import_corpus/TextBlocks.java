package corpus;

public class TextBlocks {
  String html = """
      <html>
        <p>"Hello," she said.</p>
      </html>
      """;
  String odd = """
      one " quote and "" two
      """;
  String escaped = """
      a \""" inside
      """;

  String json() {
    return """
        {"a": 1, "b": "x"}
        """;
  }

  int after() {
    return html.length() + odd.length();
  }
}
