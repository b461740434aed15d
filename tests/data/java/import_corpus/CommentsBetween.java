package corpus;

/** Comments between declarators and among the class's modifiers. */
public /*@ pure @*/ final class CommentsBetween {
  // Indexes:
  static final int
      A = 0,  // first
      B = 1,  /* second */
      C = 2;  // third

  int x /* before the value */ = 3, /* between */ y;

  int f() { return A + B + C + x + y; }
}
