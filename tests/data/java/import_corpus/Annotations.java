package corpus;

import java.io.Serializable;

@SuppressWarnings("serial")
@Deprecated
public class Annotations implements Serializable {
  @Deprecated
  private String label;

  @SuppressWarnings({"unused", "rawtypes"})
  private java.util.List raw;

  @Override
  public String toString() {
    return "Annotations";
  }

  @Deprecated
  Object f() {
    return null;
  }

  @SuppressWarnings({"a", "b"})
  void g() {
  }

  @Deprecated // a comment: with a colon
  void h(@SuppressWarnings("x") final int y, @Deprecated String z) {
  }

  @SuppressWarnings(value = "unchecked")
  public synchronized <T> T cast(Object o) {
    return (T) o;
  }
}
