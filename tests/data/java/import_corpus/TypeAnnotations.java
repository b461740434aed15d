package corpus;

import java.lang.annotation.ElementType;
import java.lang.annotation.Target;

public class TypeAnnotations {
  @Target({ElementType.TYPE_USE, ElementType.FIELD, ElementType.METHOD, ElementType.PARAMETER})
  @interface Nullable {
  }

  private @Nullable String label;

  protected @Nullable Object find(@Nullable String key) {
    return key == null ? null : label;
  }

  java.util.List<@Nullable String> names = new java.util.ArrayList<>();
}
