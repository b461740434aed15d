package corpus;

public class EmptyClass {
}
