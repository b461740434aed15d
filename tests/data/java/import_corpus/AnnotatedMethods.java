package corpus;

import java.lang.annotation.ElementType;
import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;
import java.lang.annotation.Target;

public class AnnotatedMethods implements Comparable<AnnotatedMethods> {
  @Retention(RetentionPolicy.RUNTIME)
  @Target({ElementType.METHOD, ElementType.FIELD})
  @interface Marked {
    String value() default "";
  }

  @Marked("count") @Deprecated
  int count;

  @Override
  public String toString() {
    return "sound";
  }

  @Override public int compareTo(AnnotatedMethods o) {
    return 0;
  }

  @SuppressWarnings({"unchecked", "rawtypes"})
  @Marked(value = "list")
  static java.util.List<String> names() {
    return new java.util.ArrayList();
  }

  @Deprecated
  protected
  @Marked
  final synchronized long stamp() {
    return 1L;
  }
}
