package corpus;

public class EscapedCommentEnds {
  /* ends by an escaped star \u002a/
  int first = 1;

  // an escaped line end closes this line \u000a
  int second = 2;

  int sum() {
    /* inside a body: \u002A\u002f
    return first + second; // done \u000A
  }
}
