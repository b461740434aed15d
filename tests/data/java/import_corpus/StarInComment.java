package corpus;

public class StarInComment {
  // A line comment holding the end */ of a block comment.
  int a = 1;

  // Another: /* and */ both.
  int f() {
    return a;
  }
}
