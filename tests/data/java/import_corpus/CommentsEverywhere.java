package corpus;

import java.util.Map;

/**
 * The class comment.
 * Second line: with a colon.
 */
public class CommentsEverywhere {
  /** Field comment. */
  int a = /* inside the initialiser */ 5;
  int b = 6 // before the semicolon
      ;
  int c = 7; // trailing comment after a field

  // Before a static initialiser.
  static {
    System.out.println("init"); // in the block
  }

  /** Method comment: with a colon. */
  public int f(/* before a parameter */ int x, int y /* after it */) /* before the body */ {
    // inside
    return x + y; /* end */
  }

  int g() // comment in the header
  {
    return 1;
  }

  public Map<String, Integer> h() throws /* which */ java.io.IOException {
    return null;
  }

  // Before the closing brace.
  /* And a block comment there too. */
}
