package corpus;

public class AnnotatedConstructors {
  private final int value;

  @Deprecated
  public AnnotatedConstructors(int value) {
    this.value = value;
  }

  @SuppressWarnings("unused")
  AnnotatedConstructors() {
    this(0);
  }

  @Deprecated(since = "1")
  protected <T> AnnotatedConstructors(T ignored, int value) {
    this(value);
  }

  int value() { return value; }
}
